// Input: the toolkit's mouse and key events become the platform's messages,
// with its double-click rule, its lParam packing and its capture rule.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/user/seams.h"
#include "tests/platform/user/user_fixture.h"

namespace {

class InputTest : public UserTest {
protected:
    // Registers the logged class with the given style and shows a window of it. Once the window is
    // exposed, the pending messages are pumped and dropped, so the log starts empty for the test's
    // own input.
    HWND shownWindow(UINT classStyle) {
        registerLoggedClass(classStyle);
        HWND window = createLoggedWindow();
        ShowWindow(window, SW_SHOWNORMAL);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget));
        pumpAll();
        messageLog.clear();
        return window;
    }
};

std::vector<Logged> mouseMessages() {
    return only(
        {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MOUSEMOVE});
}

TEST_F(InputTest, ADoubleClickIsADoubleClickMessageOnlyForClassesThatAskForIt) {
    // The third case shows that the rule holds for the right button too, with that button's own
    // messages.
    struct {
        UINT classStyle;
        Qt::MouseButton button;
        std::vector<UINT> expected;
    } const cases[] = {
        {CS_DBLCLKS, Qt::LeftButton, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {0, Qt::LeftButton, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {CS_DBLCLKS, Qt::RightButton, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
    };
    for (const auto& c : cases) {
        HWND window = shownWindow(c.classStyle);
        // The toolkit plays press, release, second press, release. Just the second press differs:
        // it is a double-click message with CS_DBLCLKS and a plain button-down without. The last
        // release is a button-up in both cases.
        QTest::mouseDClick(window->client, c.button, Qt::NoModifier, QPoint(30, 40));
        pumpAll();
        std::vector<UINT> got;
        for (const Logged& m : mouseMessages()) {
            if (m.message == WM_MOUSEMOVE) continue;
            got.push_back(m.message);
            EXPECT_EQ(m.lParam, MAKELPARAM(30, 40));
        }
        EXPECT_EQ(got, c.expected) << "class style " << c.classStyle << ", button " << c.button;
        // The next round registers the class again with another style, so the windows and classes
        // of this one have to go first.
        resetWindowSystem();
    }
}

TEST_F(InputTest, ButtonMessagesCarryTheKeyStateAndThePosition) {
    HWND window = shownWindow(0);
    QTest::mousePress(window->client, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    QTest::mouseRelease(window->client, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    pumpAll();
    std::vector<Logged> buttons = only({WM_LBUTTONDOWN, WM_LBUTTONUP});
    // The button-down counts its own button among the keys held, so it carries MK_LBUTTON. At the
    // button-up that button is no longer down, and just MK_SHIFT is left.
    std::vector<Logged> expected = {{window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(7, 9)},
                                    {window, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(7, 9)}};
    EXPECT_EQ(buttons, expected);
}

//   +-------- client 200 x 100 --------+
//   |  press (50,50)                   |
//   +----------------------------------+
//        move (-5, 300) and release there: outside
TEST_F(InputTest, OutsideTheWindowOnlyCaptureGetsTheMouse) {
    HWND window = shownWindow(0);
    // The round without capture comes first, because the capture set in the second round lasts
    // until ReleaseCapture at the end.
    for (bool captured : {false, true}) {
        messageLog.clear();
        if (captured) SetCapture(window);
        QTest::mousePress(window->client, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseMove(window->client, QPoint(-5, 300));
        QTest::mouseRelease(window->client, Qt::LeftButton, Qt::NoModifier, QPoint(-5, 300));
        pumpAll();
        std::vector<Logged> got = only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
        // Moves may come before the press and are dropped from the front. The check for an empty
        // list guards the front() calls that follow.
        ASSERT_FALSE(got.empty());
        while (got.front().message == WM_MOUSEMOVE) got.erase(got.begin());
        EXPECT_EQ(got.front().message, UINT{WM_LBUTTONDOWN});
        bool outsideSeen = false;
        for (const Logged& m : got) {
            // The macros read the coordinates as signed 16-bit values, so -5 comes back as -5;
            // LOWORD would give 65531.
            if (GET_X_LPARAM(m.lParam) == -5 && GET_Y_LPARAM(m.lParam) == 300) outsideSeen = true;
        }
        EXPECT_EQ(outsideSeen, captured);
        // Without capture the press is the last message: neither the move nor the release outside
        // arrives. With capture the release is last.
        EXPECT_EQ(got.back().message, captured ? UINT{WM_LBUTTONUP} : UINT{WM_LBUTTONDOWN});
    }
    // Letting the mouse button go does not end a capture that the program set; it takes
    // ReleaseCapture.
    EXPECT_EQ(GetCapture(), window);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

//   +-------- main's client 200 x 100 --------+
//   |  press (20,20)   +-- owned window --+    |
//   |                  |  release (120,50)|    |
// A release over a window lying on the main window is not the main
// window's: input outside its visible part does not reach it.
TEST_F(InputTest, InputOverAnOwnedWindowLyingOnTheWindowIsNotItsOwn) {
    HWND window = shownWindow(0);
    HWND tool = createLoggedWindow(WS_POPUP | WS_CAPTION, window);
    POINT corner{100, 30};
    // A popup is placed in screen coordinates, so the corner is converted from the main window's
    // client area. At 60 x 60 the tool window covers x 100 to 160 and y 30 to 90 there, and (120,
    // 50) lies inside it.
    ClientToScreen(window, &corner);
    MoveWindow(tool, corner.x, corner.y, 60, 60, FALSE);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool->widget));
    pumpAll();
    messageLog.clear();
    QTest::mousePress(window->client, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The move and the release are handed to the main window's own client widget, and the point is
    // within its bounds. What keeps them from becoming messages is the window lying on top.
    QTest::mouseMove(window->client, QPoint(120, 50));
    QTest::mouseRelease(window->client, Qt::LeftButton, Qt::NoModifier, QPoint(120, 50));
    pumpAll();
    std::vector<Logged> got;
    for (const Logged& m : only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE})) {
        if (m.window == window) got.push_back(m);
    }
    ASSERT_FALSE(got.empty());
    // The press is the last message the main window got, so neither the move nor the release
    // reached it. Messages for the tool window are filtered out above.
    EXPECT_EQ(got.back(), (Logged{window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)}));
}

TEST_F(InputTest, KeysComeThroughTheQueueAndTranslateIntoCharacters) {
    HWND window = shownWindow(0);
    QTest::keyClick(window->client, 'A');
    pumpAll();
    std::vector<Logged> keys;
    for (const Logged& m : only({WM_KEYDOWN, WM_CHAR, WM_KEYUP})) {
        // Shift may be reported along with a capital letter, so its own key messages are left out.
        if (m.wParam != VK_SHIFT) keys.push_back(m);
    }
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, UINT{WM_KEYDOWN});
    EXPECT_EQ(keys[0].wParam, WPARAM{'A'});
    // The character comes between key down and key up. Here its code equals the virtual key code,
    // as both are 'A'.
    EXPECT_EQ(keys[1].message, UINT{WM_CHAR});
    EXPECT_EQ(keys[1].wParam, WPARAM{'A'});
    EXPECT_EQ(keys[2].message, UINT{WM_KEYUP});
}

// A toolkit window that a program's window owns (a file dialog, a message
// box) is not one of the program's windows: its keys stay with it.
TEST_F(InputTest, KeysInAToolkitWindowOwnedByAProgramWindowReachIt) {
    HWND window = shownWindow(0);
    QDialog fileDialog(window->widget);
    auto* name = new QLineEdit(&fileDialog);
    fileDialog.show();
    // The text would stay empty if these keys were taken as the program window's input, because
    // the dialog is a child of that window's widget.
    QTest::keyClicks(name, "map05");
    EXPECT_EQ(name->text().toStdString(), "map05");

    setMessageBoxHandler(showRealMessageBox);
    bool closedByReturn = false;
    // Queued before MessageBox blocks, so it runs inside the box's own event loop, where the box
    // is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        QTest::keyClick(box, Qt::Key_Return);
        closedByReturn = !box->isVisible();
        // If Return did not close the box, a button is clicked instead, so the blocked call
        // returns and the test fails rather than hangs.
        if (!closedByReturn) box->buttons().last()->click();
    });
    EXPECT_EQ(MessageBox(window, "There is no level to save.", nullptr, MB_YESNO), IDYES);
    EXPECT_TRUE(closedByReturn);
    pumpAll();
    EXPECT_TRUE(only({WM_KEYDOWN, WM_KEYUP}).empty());
}

TEST_F(InputTest, TheCloseBoxIsTheSystemMenusClose) {
    HWND window = shownWindow(0);
    // Position 6 of the standard system menu is Close, after the five sizing entries and the
    // separator. With it greyed, the close box still sends SC_CLOSE, but the window stays.
    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_GRAYED);
    window->widget->close();
    pumpAll();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(only({WM_SYSCOMMAND}), (std::vector<Logged>{{window, WM_SYSCOMMAND, SC_CLOSE, 0}}));
    EnableMenuItem(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION | MF_ENABLED);
    window->widget->close();
    pumpAll();
    EXPECT_FALSE(IsWindow(window));
    // The log is not cleared between the two attempts, so a count of one also shows that the
    // greyed attempt never got as far as WM_CLOSE.
    EXPECT_EQ(only({WM_CLOSE}).size(), 1u);
}

}  // namespace
