// Menus from resources: the menu bar, commands posted as WM_COMMAND, check
// marks and graying.
#include <QAction>
#include <QMenuBar>

#include "tests/platform/user/user_fixture.h"

namespace {

using MenuTest = UserTest;

// Popups carry ID 0 because they are reached by position. The separator takes up a position as
// well: in the first popup New is 0, the separator 1 and Exit 2.
MenuTemplate mainMenu() {
    return MenuTemplate{
        {{"&File", 0, MF_POPUP, {{"&New", 100, 0, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", 104, 0, {}}}},
         {"&View", 0, MF_POPUP, {{"&Thing Editor", 200, MF_CHECKED, {}}, {"&Vertex Editor", 201, 0, {}}}}}};
}

// The text must match exactly, ampersand included. The search covers all descendants of the
// window's widget, so entries inside popups are found; callers use the result without a null
// check.
QAction* actionNamed(HWND window, const char* text) {
    for (QAction* a : window->widget->findChildren<QAction*>()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

TEST_F(MenuTest, AClassMenuShowsAndPostsItsCommands) {
    registerMenuResource("MAIN_MENU", mainMenu());
    WNDCLASS wc{};
    wc.lpfnWndProc = loggingProc;
    wc.lpszMenuName = "MAIN_MENU";
    wc.lpszClassName = "Logged";
    RegisterClass(&wc);
    HWND window = createLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3);
    ASSERT_NE(window->widget->findChild<QMenuBar*>(), nullptr);
    RECT client;
    GetClientRect(window, &client);
    // The window is created 100 high, so a menu bar placed inside the client area would leave the
    // full height here.
    EXPECT_LT(client.bottom, 100) << "the menu bar is outside the client area";

    messageLog.clear();
    actionNamed(window, "E&xit")->trigger();
    // The command is posted, not sent, so it reaches the log only when the queue is pumped.
    pumpAll();
    EXPECT_EQ(only({WM_COMMAND}), (std::vector<Logged>{{window, WM_COMMAND, 104, 0}}));
}

TEST_F(MenuTest, CheckMarksAndGrayingFollowTheCalls) {
    registerMenuResource("MAIN_MENU", mainMenu());
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    // The resource was registered in capitals, so this also shows that menu names ignore case.
    SetMenu(window, LoadMenu(programInstance(), "main_menu"));
    HMENU menu = GetMenu(window);
    // The return value is the state before the call, and -1 when no item has the ID.
    EXPECT_EQ(CheckMenuItem(menu, 200, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    DrawMenuBar(window);
    EXPECT_FALSE(actionNamed(window, "&Thing Editor")->isChecked());
    EXPECT_TRUE(actionNamed(window, "&Vertex Editor")->isChecked());
    EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND), MF_CHECKED);

    // Choosing a checked item leaves its mark to the program.
    actionNamed(window, "&Vertex Editor")->trigger();
    // A checkable QAction flips its own mark when triggered, so the layer has to keep the mark as
    // the program last set it.
    EXPECT_TRUE(actionNamed(window, "&Vertex Editor")->isChecked());

    // Position 2 is Exit, since the separator counts.
    EXPECT_EQ(EnableMenuItem(GetSubMenu(menu, 0), 2, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_FALSE(actionNamed(window, "E&xit")->isEnabled());
}

TEST_F(MenuTest, TheSystemMenuHasCloseAtPositionSix) {
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    HMENU system = GetSystemMenu(window, FALSE);
    EXPECT_EQ(GetMenuItemCount(system), 7);
    EXPECT_EQ(GetMenuState(system, 5, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(EnableMenuItem(system, 6, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    // The item grayed by position is the same one that SC_CLOSE finds by command.
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), MF_GRAYED);
    // While Close is grayed the command is ignored, even when sent directly. Once it is enabled,
    // the same message destroys the window before SendMessage returns.
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(window));
    EnableMenuItem(system, 6, MF_BYPOSITION | MF_ENABLED);
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
