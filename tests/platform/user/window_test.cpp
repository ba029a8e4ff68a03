// Windows: message numbers, the order of creation and destruction messages,
// show commands and size types, painting, drawing contexts and the queue.
#include <QWidget>

#include "platform/gdi/gdi.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using WindowTest = UserTest;

TEST(MessageNumbers, AreThePlatformsOwn) {
    struct {
        UINT value, expected;
    } const numbers[] = {
        {WM_CREATE, 0x0001},
        {WM_DESTROY, 0x0002},
        {WM_MOVE, 0x0003},
        {WM_SIZE, 0x0005},
        {WM_SETTEXT, 0x000C},
        {WM_PAINT, 0x000F},
        {WM_CLOSE, 0x0010},
        {WM_QUIT, 0x0012},
        {WM_ERASEBKGND, 0x0014},
        {WM_KEYDOWN, 0x0100},
        {WM_KEYUP, 0x0101},
        {WM_CHAR, 0x0102},
        {WM_INITDIALOG, 0x0110},
        {WM_COMMAND, 0x0111},
        {WM_SYSCOMMAND, 0x0112},
        {WM_MOUSEMOVE, 0x0200},
        {WM_LBUTTONDOWN, 0x0201},
        {WM_LBUTTONUP, 0x0202},
        {WM_LBUTTONDBLCLK, 0x0203},
        {WM_RBUTTONDOWN, 0x0204},
        {WM_RBUTTONUP, 0x0205},
        {WM_RBUTTONDBLCLK, 0x0206},
        {WM_USER, 1024},
        {SC_CLOSE, 0xF060},
        {EN_CHANGE, 0x0300},
        {CBN_SELCHANGE, 1},
        {LBN_DBLCLK, 2},
        {BN_CLICKED, 0},
        {CB_ADDSTRING, 0x0143},
        {CB_SETITEMDATA, 0x0151},
        {LB_ADDSTRING, 0x0180},
        {BM_SETCHECK, 0x00F1},
        {SIZE_MINIMIZED, 1},
        {SIZE_MAXIMIZED, 2},
        {SW_SHOWMINIMIZED, 2},
        {SW_SHOWMAXIMIZED, 3},
        {MK_LBUTTON, 1},
        {MK_RBUTTON, 2},
        {CS_DBLCLKS, 8},
        {CS_OWNDC, 0x20},
        {MF_BYPOSITION, 0x400},
        {MF_GRAYED, 1},
        {MF_CHECKED, 8},
        {MB_ICONEXCLAMATION, 0x30},
        {IDOK, 1},
        {IDCANCEL, 2},
    };
    // Programs compare and store these values as plain numbers, so each constant is checked by
    // value and not just by name.
    for (const auto& n : numbers) EXPECT_EQ(n.value, n.expected);
}

// main (owner) --owns--> tool;  main --parent of--> child
TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInThePlatformsOrder) {
    registerLoggedClass(0);
    HWND main = createLoggedWindow();
    HWND tool = createLoggedWindow(WS_POPUP | WS_CAPTION, main);
    // For a child window the menu argument carries the control ID, which is why GetDlgCtrlID
    // returns 7.
    HWND child = CreateWindow("Logged", "", WS_CHILD | WS_VISIBLE, 5, 6, 30, 40, main,
                              reinterpret_cast<HMENU>(uintptr_t{7}), programInstance(), nullptr);
    ASSERT_TRUE(main && tool && child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), main);
    // GetParent gives the owner for an owned popup and the real parent for a child window.
    EXPECT_EQ(GetParent(tool), main);
    std::vector<Logged> created = only({WM_CREATE, WM_SIZE, WM_MOVE});
    // Three windows with three messages each make nine. The child is created last, so its own are
    // entries 6 to 8, in the order create, size, move.
    ASSERT_EQ(created.size(), 9u);
    EXPECT_EQ(created[6].message, UINT{WM_CREATE});
    EXPECT_EQ(created[7], (Logged{child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40)}));
    EXPECT_EQ(created[8], (Logged{child, WM_MOVE, 0, MAKELPARAM(5, 6)}));

    messageLog.clear();
    EXPECT_TRUE(DestroyWindow(main));
    std::vector<Logged> destroyed = only({WM_DESTROY});
    // The owned window goes first, while its owner still exists. Then the parent gets WM_DESTROY
    // before its child does, so a parent can still reach its children while handling it.
    std::vector<Logged> expected = {{tool, WM_DESTROY, 0, 0}, {main, WM_DESTROY, 0, 0}, {child, WM_DESTROY, 0, 0}};
    EXPECT_EQ(destroyed, expected);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_FALSE(IsWindow(child));
    // Destroying a window twice fails quietly: the handle is no longer known.
    EXPECT_FALSE(DestroyWindow(main));
}

TEST_F(WindowTest, ShowCommandsReportTheirSizeTypes) {
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    struct {
        int command;
        WPARAM sizeType;
        BOOL iconic, zoomed;
    } const steps[] = {
        {SW_SHOWNORMAL, SIZE_RESTORED, FALSE, FALSE},
        {SW_SHOWMINIMIZED, SIZE_MINIMIZED, TRUE, FALSE},
        {SW_RESTORE, SIZE_RESTORED, FALSE, FALSE},
        {SW_SHOWMAXIMIZED, SIZE_MAXIMIZED, FALSE, TRUE},
        {SW_RESTORE, SIZE_RESTORED, FALSE, FALSE},
        {SW_SHOWMAXIMIZED, SIZE_MAXIMIZED, FALSE, TRUE},  // a second time after a restore
    };
    RECT normal{};
    for (const auto& step : steps) {
        messageLog.clear();
        ShowWindow(window, step.command);
        pumpAll();
        std::vector<Logged> sizes = only({WM_SIZE});
        // The first step only records the normal client size, which later restored sizes are
        // compared with.
        if (step.command == SW_SHOWNORMAL) GetClientRect(window, &normal);
        // A restored size is always the normal size, never the maximized one on its way.
        for (const Logged& size : sizes) {
            if (step.command == SW_SHOWNORMAL) break;
            if (size.wParam != SIZE_RESTORED) continue;
            EXPECT_EQ(size.lParam, MAKELPARAM(static_cast<WORD>(normal.right), static_cast<WORD>(normal.bottom)))
                << "command " << step.command;
        }
        // The first show is not required to report a size, so nothing is asserted about it.
        if (step.command != SW_SHOWNORMAL) {
            ASSERT_FALSE(sizes.empty()) << "command " << step.command;
            // Only the last size has to be of the expected type, because a change of state may
            // pass through others on its way.
            EXPECT_EQ(sizes.back().wParam, step.sizeType) << "command " << step.command;
        }
        EXPECT_EQ(IsIconic(window), step.iconic) << "command " << step.command;
        EXPECT_EQ(IsZoomed(window), step.zoomed) << "command " << step.command;
    }
    // The table ends maximized, so this minimizes straight from that state. A minimized window
    // reports a size of 0 by 0.
    ShowWindow(window, SW_SHOWMINIMIZED);
    pumpAll();
    EXPECT_EQ(only({WM_SIZE}).back(), (Logged{window, WM_SIZE, SIZE_MINIMIZED, 0}));
}

TEST_F(WindowTest, MoveWindowPlacesAndSizesAndReportsIt) {
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    pumpAll();
    messageLog.clear();
    MoveWindow(window, 40, 50, 300, 200, FALSE);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 200);
    // The window manager's frame (if any) is outside the client area.
    QSize frame = window->widget->frameGeometry().size() - window->widget->size();
    EXPECT_EQ(client.right, 300 - frame.width());
    EXPECT_EQ(client.bottom, 200 - frame.height());
    std::vector<Logged> sizes = only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    // The low word of lParam is the client width and the high word its height. Only the last size
    // counts, since there may be others on the way.
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

TEST_F(WindowTest, InvalidatingGivesEraseThenPaintOnceTheQueueIsEmpty) {
    HBRUSH background = CreateSolidBrush(RGB(0, 0, 160));
    registerLoggedClass(0, background);
    HWND window = createLoggedWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    pumpAll();
    HDC dc = GetDC(window);
    // One white pixel lies inside the rectangle invalidated below and one outside, so afterwards
    // they show how far the erase reached.
    SetPixel(dc, 15, 15, RGB(255, 255, 255));
    SetPixel(dc, 25, 25, RGB(255, 255, 255));
    messageLog.clear();
    RECT part{10, 10, 20, 20};
    InvalidateRect(window, &part, TRUE);
    // The message is posted after the invalidation and still arrives first: WM_PAINT is produced
    // only when no posted message is left.
    PostMessage(window, WM_USER + 1, 0, 0);
    pumpAll();
    std::vector<Logged> order = only({WM_USER + 1, WM_PAINT, WM_ERASEBKGND});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].message, WM_USER + 1);
    EXPECT_EQ(order[1].message, WM_PAINT);
    // The erase is logged after the paint because it is sent from within it: the default handling
    // of WM_PAINT begins painting, and that asks for the background.
    EXPECT_EQ(order[2].message, UINT{WM_ERASEBKGND});
    // The erase filled the invalid area only, with the class brush.
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 160));
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 255, 255));
    ReleaseDC(window, dc);
    MSG msg;
    // Painting has to make the area valid again. Otherwise another WM_PAINT would be waiting here.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "painted once";
    // The window goes before the brush, because its class still uses the brush to erase the
    // background.
    DestroyWindow(window);
    DeleteObject(background);
}

TEST_F(WindowTest, AWindowOfAnOwnDcClassKeepsOneContext) {
    registerLoggedClass(CS_OWNDC);
    HWND window = createLoggedWindow();
    HDC first = GetDC(window);
    // For a CS_OWNDC class a release does not give the context up, so GetDC and BeginPaint keep
    // returning the same handle.
    ReleaseDC(window, first);
    EXPECT_EQ(GetDC(window), first);
    PAINTSTRUCT paint;
    EXPECT_EQ(BeginPaint(window, &paint), first);
    EndPaint(window, &paint);
    SetPixel(first, 3, 4, RGB(1, 2, 3));
    // What was drawn through one handle is read back through a later GetDC.
    EXPECT_EQ(GetPixel(GetDC(window), 3, 4), RGB(1, 2, 3));
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesInOrderThenQuit) {
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    messageLog.clear();
    PostMessage(window, WM_USER + 1, 1, 2);
    // The sent message calls the window procedure directly and never enters the queue. It is
    // therefore missing from `got` but comes first in the log, ahead of the one posted before it.
    EXPECT_EQ(SendMessage(window, WM_USER + 2, 3, 4), 0);
    PostMessage(window, WM_USER + 3, 5, 6);
    PostQuitMessage(9);
    MSG msg;
    std::vector<UINT> got;
    // GetMessage returns 0 for WM_QUIT, which ends the loop, but still fills in `msg`. The exit
    // code 9 can then be read from its wParam.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        got.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, UINT{WM_QUIT});
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
    std::vector<Logged> user = only({WM_USER + 1, WM_USER + 2, WM_USER + 3});
    std::vector<Logged> expected = {
        {window, WM_USER + 2, 3, 4}, {window, WM_USER + 1, 1, 2}, {window, WM_USER + 3, 5, 6}};
    EXPECT_EQ(user, expected);
}

TEST_F(WindowTest, TextsGoThroughTheWindowsMessages) {
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    SetWindowText(window, "Kiv Edit - MAP01.WAD");
    char text[8];
    // The buffer holds 8 bytes, so the text is cut to 7 characters plus the terminator. The return
    // value counts what was copied, while GetWindowTextLength reports the full 20.
    EXPECT_EQ(GetWindowText(window, text, sizeof text), 7);
    EXPECT_STREQ(text, "Kiv Edi");
    EXPECT_EQ(GetWindowTextLength(window), 20);
    // The default handling of WM_SETTEXT also has to pass the text on to the toolkit's title bar.
    EXPECT_EQ(window->widget->windowTitle().toStdString(), "Kiv Edit - MAP01.WAD");
}

// A message posted to a window that is then destroyed goes with it, so it
// can never reach a later window that the system puts at the same address.
TEST_F(WindowTest, DestroyingAWindowDropsItsQueuedMessages) {
    registerLoggedClass(0);
    HWND main = createLoggedWindow();
    HWND gone = createLoggedWindow(WS_POPUP | WS_CAPTION, main);
    PostMessage(gone, WM_USER + 3, 0, 0);
    PostMessage(main, WM_USER + 4, 0, 0);
    DestroyWindow(gone);
    // The queue is inspected directly instead of being pumped, so nothing can be delivered or
    // dropped in between. The owner's message was posted later and must survive the removal.
    ASSERT_EQ(userState::queue.size(), 1u);
    EXPECT_EQ(userState::queue.front().hwnd, main);
    EXPECT_EQ(userState::queue.front().message, UINT{WM_USER + 4});
}

}  // namespace
