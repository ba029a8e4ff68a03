// The text window: what the program prints shows in it (backspaces and tabs
// as a console does them), its Close can be disabled, and it waits for a key.
#include "platform/user/textwin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>

#include "tests/platform/user/user_fixture.h"

namespace {

using TextWindowTest = UserTest;

TEST_F(TextWindowTest, ShowsStandardOutputAsAConsoleDoes) {
    HWND window = textWindowOpen();
    ASSERT_NE(window, nullptr);
    SetWindowText(window, "Pex 1.1 for Windows");
    printf("DOOM node builder\n");
    printf("Current directory\t\t/x\n");
    printf("Spin /\b-\b\\");
    // Two tabs after 17 characters go to column 24 and then 32.
    std::string expected = "DOOM node builder\nCurrent directory" + std::string(15, ' ') + "/x\nSpin \\";
    EXPECT_EQ(textWindowText(), expected);
    // Much more than a pipe holds, between two pumps.
    std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) printf("%s\n", line.c_str());
    EXPECT_EQ(textWindowText().size(), expected.size() + 2000u * 100u);
    textWindowClose();
    EXPECT_EQ(textWindowHandle(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(TextWindowTest, PumpingDropsCloseAndAKeyEndsTheWait) {
    HWND window = textWindowOpen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget));
    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_GRAYED);
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(textWindowKeyPressed());
    EXPECT_TRUE(IsWindow(window));

    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_ENABLED);
    printf("Press any key to quit...");
    QTest::keyClick(window->widget, Qt::Key_Q);
    EXPECT_TRUE(textWindowKeyPressed());
    EXPECT_EQ(textWindowReadKey(), 'q');
    EXPECT_EQ(textWindowText(), "Press any key to quit...");

    window->widget->close();  // Close is enabled again: the window goes, the wait ends
    EXPECT_EQ(textWindowReadKey(), -1);
    EXPECT_EQ(textWindowHandle(), nullptr);
}

// "Press any key": keys that type no character end the wait too (read as 0),
// and so do keys the message queue has no code for.
TEST_F(TextWindowTest, AnyKeyEndsTheWait) {
    HWND window = textWindowOpen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget));
    struct {
        Qt::Key key;
        int read;
    } const keys[] = {{Qt::Key_Shift, 0}, {Qt::Key_Control, 0}, {Qt::Key_Left, 0},
                      {Qt::Key_F5, 0},    {Qt::Key_Slash, '/'}, {Qt::Key_A, 'a'}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(window->widget, k.key, Qt::NoModifier);
        ASSERT_TRUE(textWindowKeyPressed());
        EXPECT_EQ(textWindowReadKey(), k.read);
        EXPECT_FALSE(textWindowKeyPressed());
    }
}

// The close box's request that the toolkit still holds (nothing pumped the
// messages while it was clicked) is dropped too.
TEST_F(TextWindowTest, AWaitingCloseIsDroppedBeforeCloseIsEnabled) {
    HWND window = textWindowOpen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget));
    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_GRAYED);
    QCoreApplication::postEvent(window->widget, new QCloseEvent);
    textWindowDropPendingClose();
    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_ENABLED);
    QTest::keyClick(window->widget, Qt::Key_Q);
    EXPECT_EQ(textWindowReadKey(), 'q');
    EXPECT_EQ(textWindowHandle(), window);
}

}  // namespace
