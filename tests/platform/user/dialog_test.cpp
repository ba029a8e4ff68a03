// Dialogs from templates: creation order and focus, dialog units, EN_CHANGE,
// check boxes, the dialog manager's keys, modal dialogs and their results.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "tests/platform/user/user_fixture.h"

namespace {

constexpr int editId = 10, checkId = 11;

// 'Helv' 8: 6 x 12 pixels per 4 x 8 dialog units.
DialogTemplate testDialog(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE) {
    // The label comes first but has no WS_TABSTOP, so the edit field is the first tab stop. The
    // tab order from there is check box, Ok, Cancel, and the focus tests rely on it.
    return DialogTemplate{"Test",
                          style,
                          "",
                          "Helv",
                          8,
                          10,
                          10,
                          100,
                          60,
                          {{"STATIC", -1, "&Name:", SS_LEFT, 4, 4, 30, 8},
                           {"EDIT", editId, "", WS_BORDER | WS_TABSTOP, 36, 4, 40, 12},
                           {"BUTTON", checkId, "Levels 1 && 2", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10},
                           {"BUTTON", IDOK, "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 40, 30, 14},
                           {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 40, 40, 30, 14}}};
}

class DialogTest : public UserTest {
protected:
    // Opens the test dialog modeless, with a procedure that logs its messages. The log is not
    // cleared here: the creation test needs WM_INITDIALOG at its front, and other tests clear it
    // themselves.
    HWND open() {
        registerDialogResource("TEST", testDialog());
        HWND dialog = CreateDialog(programInstance(), "TEST", nullptr, loggingDialogProc);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The buttons' commands (the edit field also reports its focus).
    std::vector<Logged> commands() {
        // The notification code is the high word of wParam. Just the two focus codes are filtered
        // out; EN_CHANGE stays in, so callers that type text still see it.
        std::vector<Logged> clicks;
        for (const Logged& m : only({WM_COMMAND})) {
            if (HIWORD(m.wParam) != EN_SETFOCUS && HIWORD(m.wParam) != EN_KILLFOCUS) clicks.push_back(m);
        }
        return clicks;
    }
};

// Builds the log entry expected for a control's notification: id in the low word, code in the high
// word, the control's handle in lParam. The casts keep each half to 16 bits.
Logged command(HWND dialog, int id, UINT code) {
    return {dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))};
}

TEST_F(DialogTest, CreationInitialisesAndFocusesTheFirstTabStopInDialogUnits) {
    HWND dialog = open();
    HWND edit = GetDlgItem(dialog, editId);
    ASSERT_FALSE(messageLog.empty());
    // WM_INITDIALOG has to be the very first message, ahead of any focus notification, and its
    // wParam names the control that is about to get the focus.
    EXPECT_EQ(messageLog.front(), (Logged{dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(edit), 0}));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsWindowVisible(dialog));
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 150);  // 100 units * 6 / 4
    EXPECT_EQ(client.bottom, 90);  // 60 units * 12 / 8
    // From the template's 36, 4, 40, 12: x is 36 * 6 / 4 = 54, y is 4 * 12 / 8 = 6, width 40 * 6 /
    // 4 = 60 and height 12 * 12 / 8 = 18.
    EXPECT_EQ(edit->widget->geometry(), QRect(54, 6, 60, 18));
    char text[32];
    GetDlgItemText(dialog, -1, text, sizeof text);
    // The ampersand that marks the mnemonic is part of the text and comes back with it.
    EXPECT_STREQ(text, "&Name:");
}

TEST(DialogUnits, ComeFromAFrozenTablePerFont) {
    // An empty font name gives the same units as the system font, 8 x 16. The two Arial rows show
    // that the point size counts as well as the name.
    struct {
        const char* font;
        int points, x, y;
    } const fonts[] = {{"", 0, 8, 16},      {"System", 10, 8, 16}, {"Helv", 8, 6, 12}, {"MS Sans Serif", 8, 6, 12},
                       {"Arial", 9, 7, 14}, {"Arial", 10, 8, 15}};
    for (const auto& f : fonts) {
        int x, y;
        baseUnitsForFont(f.font, f.points, &x, &y);
        EXPECT_EQ(x, f.x) << f.font << " " << f.points;
        EXPECT_EQ(y, f.y) << f.font << " " << f.points;
    }
    // The Thing Editor's 92 x 248 units in 9-point Arial.
    DialogState arial;
    // The base units are set by hand, so this checks the conversion alone. Width is 92 * 7 / 4 =
    // 161 and height 248 * 14 / 8 = 434; x is 212 * 7 / 4 = 371, and y is 15 * 14 / 8 = 26.25, cut
    // to 26.
    arial.baseUnitX = 7, arial.baseUnitY = 14;
    int x, y, w, h;
    dialogPixels(arial, 212, 15, 92, 248, &x, &y, &w, &h);
    EXPECT_EQ(w, 161);
    EXPECT_EQ(h, 434);
    EXPECT_EQ(x, 371);
    EXPECT_EQ(y, 26);
}

TEST_F(DialogTest, EveryTextTheProgramSetsReportsAChangeAsTypingDoes) {
    HWND dialog = open();
    SetDlgItemText(dialog, editId, "12");
    // The same text a second time still counts as a change, so a program that sets texts from its
    // EN_CHANGE handler has to guard against re-entry itself.
    SetDlgItemText(dialog, editId, "12");
    // The number travels as a UINT; the TRUE at the end makes it be written as signed, "-7" and
    // not a large positive value.
    SetDlgItemInt(dialog, editId, static_cast<UINT>(-7), TRUE);
    EXPECT_EQ(commands(), (std::vector<Logged>(3, command(dialog, editId, EN_CHANGE))));
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, editId, nullptr, TRUE)), -7);

    // The field is emptied before the log is cleared, so a notification from this call is not
    // counted with those of the typed keys.
    SetDlgItemText(dialog, editId, "");
    messageLog.clear();
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(dialog, editId)->widget);
    QTest::keyClicks(edit, "48");
    pumpDialog(dialog);
    EXPECT_EQ(edit->text().toStdString(), "48");
    std::vector<Logged> changes;
    for (const Logged& m : commands()) {
        if (HIWORD(m.wParam) == EN_CHANGE) changes.push_back(m);
    }
    EXPECT_EQ(changes.size(), 2u) << "one change per key";
    // Starts as FALSE so that TRUE afterwards proves the call wrote it.
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(dialog, editId, &ok, FALSE), 48u);
    EXPECT_TRUE(ok);
}

TEST_F(DialogTest, GetDlgItemIntReadsSixteenBitNumbersOnly) {
    HWND dialog = open();
    // Unsigned reading accepts up to 65535; signed reading stops at 32767 and -32768. A leading
    // blank is skipped, but a trailing letter, a lone minus sign or an empty text fails. Failure
    // gives 0, so only the translated flag tells it from a real zero.
    struct {
        const char* text;
        BOOL isSigned;
        int value;
        BOOL translated;
    } const cases[] = {{"48", FALSE, 48, TRUE},   {" 7", FALSE, 7, TRUE},        {"-5", TRUE, -5, TRUE},
                       {"-5", FALSE, 0, FALSE},   {"-", TRUE, 0, FALSE},         {"", FALSE, 0, FALSE},
                       {"12a", FALSE, 0, FALSE},  {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
                       {"32768", TRUE, 0, FALSE}, {"-32768", TRUE, -32768, TRUE}};
    for (const auto& c : cases) {
        SetDlgItemText(dialog, editId, c.text);
        // -1 is neither TRUE nor FALSE, so a call that left the flag untouched would fail the
        // comparison.
        BOOL translated = -1;
        EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, editId, &translated, c.isSigned)), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
}

TEST_F(DialogTest, AnAutoCheckBoxTicksItselfAndReportsTheClickTheProgramsTickIsSilent) {
    HWND dialog = open();
    messageLog.clear();
    QTest::mouseClick(GetDlgItem(dialog, checkId)->widget, Qt::LeftButton);
    EXPECT_EQ(IsDlgButtonChecked(dialog, checkId), BST_CHECKED);
    EXPECT_EQ(commands(), (std::vector<Logged>{command(dialog, checkId, BN_CLICKED)}));
    messageLog.clear();
    // Unlike setting an edit field's text, setting the tick from the program sends no WM_COMMAND,
    // so a handler is not called back by its own update.
    CheckDlgButton(dialog, checkId, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, checkId), BST_UNCHECKED);
    EXPECT_TRUE(commands().empty());
    // The doubled ampersand is passed on unchanged; the toolkit uses the same convention and draws
    // it as one.
    EXPECT_EQ(static_cast<QCheckBox*>(GetDlgItem(dialog, checkId)->widget)->text().toStdString(), "Levels 1 && 2");
}

TEST_F(DialogTest, TheDialogManagerMovesTheFocusAndPressesButtonsFromTheKeyboard) {
    HWND dialog = open();
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, editId));
    // The steps build on each other: focus goes from the edit field to the check box, on to Ok and
    // back to the check box. Return is then pressed on the check box and still reports IDOK, the
    // default button; Escape reports IDCANCEL wherever the focus is.
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focusAfter;            // 0: unchanged
        std::vector<int> pressed;  // the button ids reported as WM_COMMAND
    } const steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, checkId, {}},        {Qt::Key_Tab, Qt::NoModifier, IDOK, {}},
        {Qt::Key_Backtab, Qt::ShiftModifier, checkId, {}}, {Qt::Key_Return, Qt::NoModifier, 0, {IDOK}},
        {Qt::Key_Escape, Qt::NoModifier, 0, {IDCANCEL}},
    };
    for (const auto& step : steps) {
        messageLog.clear();
        QTest::keyClick(GetFocus()->widget, step.key, step.modifiers);
        pumpDialog(dialog);
        // A zero skips the focus comparison for the steps that press a button.
        if (step.focusAfter != 0) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, step.focusAfter)) << step.key;
        }
        std::vector<int> pressed;
        for (const Logged& m : commands()) pressed.push_back(LOWORD(m.wParam));
        EXPECT_EQ(pressed, step.pressed) << step.key;
        EXPECT_TRUE(only({WM_CHAR}).empty()) << "the dialog manager keeps its keys";
    }
}

// Tab into an edit field selects its text, so what is typed replaces it.
TEST_F(DialogTest, TabIntoAnEditFieldSelectsItsText) {
    HWND dialog = open();
    HWND edit = GetDlgItem(dialog, editId);
    // Cancel is the last tab stop, so one Tab wraps round to the edit field. The text is set while
    // the field has no focus, which leaves the selection to the Tab alone: with no selection the
    // typed 4 would join the 32.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    SetDlgItemText(dialog, editId, "32");
    QTest::keyClick(GetFocus()->widget, Qt::Key_Tab);
    pumpDialog(dialog);
    ASSERT_EQ(GetFocus(), edit);
    QTest::keyClick(edit->widget, '4');
    pumpDialog(dialog);
    char text[16];
    GetDlgItemText(dialog, editId, text, sizeof text);
    EXPECT_STREQ(text, "4");
}

// Any value but BST_UNCHECKED ticks a two-state box.
TEST_F(DialogTest, AnyNonZeroValueChecksACheckBox) {
    HWND dialog = open();
    // The state read back is BST_CHECKED whatever value was passed: even 2, which is
    // BST_INDETERMINATE, is not kept on a two-state box.
    for (UINT value : {1u, 2u, 4u, 16u, 0x8000u}) {
        // The box is cleared before each value, so a tick left by the previous round cannot pass
        // for a new one.
        CheckDlgButton(dialog, checkId, BST_UNCHECKED);
        CheckDlgButton(dialog, checkId, value);
        EXPECT_EQ(IsDlgButtonChecked(dialog, checkId), BST_CHECKED) << value;
        // The same check by message, since a program may send BM_SETCHECK instead of calling
        // CheckDlgButton.
        SendDlgItemMessage(dialog, checkId, BM_SETCHECK, 0, 0);
        SendDlgItemMessage(dialog, checkId, BM_SETCHECK, value, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, checkId), BST_CHECKED) << value;
    }
}

// Texts are bytes: every byte above 127 comes back as it went in (the
// toolkit shows it as its Latin-1 character).
TEST_F(DialogTest, TextsKeepEveryByte) {
    HWND dialog = open();
    // Eight bytes, three of them above 127. The lengths below count these bytes; the same text in
    // UTF-8 would take 11.
    const std::string latin1 = "Caf\xE9 \xA9 \xFF";
    for (int id : {editId, checkId, -1}) {
        // In this loop -1 stands for the dialog itself, whose text is its caption, and not for the
        // label that has this id in the template.
        HWND control = id == -1 ? dialog : GetDlgItem(dialog, id);
        SetWindowText(control, latin1.c_str());
        char text[64];
        EXPECT_EQ(GetWindowText(control, text, sizeof text), static_cast<int>(latin1.size())) << id;
        EXPECT_EQ(std::string(text), latin1) << id;
        EXPECT_EQ(GetWindowTextLength(control), static_cast<int>(latin1.size())) << id;
    }
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(dialog, editId)->widget);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Caf\u00E9 \u00A9 \u00FF"));
    EXPECT_EQ(dialog->widget->windowTitle(), QString::fromUtf8("Caf\u00E9 \u00A9 \u00FF"));
}

TEST_F(DialogTest, ClosingADialogIsItsCancel) {
    HWND dialog = open();
    messageLog.clear();
    // WM_CLOSE arrives as the Cancel button's command, with that button's handle in lParam. The
    // dialog still exists afterwards: ending it is up to its procedure, and the logging one does
    // not do so.
    SendMessage(dialog, WM_CLOSE, 0, 0);
    pumpAll();
    EXPECT_EQ(commands(), (std::vector<Logged>{command(dialog, IDCANCEL, BN_CLICKED)}));
    EXPECT_TRUE(IsWindow(dialog));
}

// The modal procedure posts itself a message on start and ends the dialog
// when it arrives; meanwhile the owner is disabled.
HWND modalOwner = nullptr;
// Starts as TRUE so that the later FALSE can only come from the check made inside the modal loop.
BOOL ownerEnabledInside = TRUE;
BOOL modalProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    messageLog.push_back({dialog, message, 0, 0});
    if (message == WM_INITDIALOG) {
        // Posted and not sent: a sent message would be handled at once, inside WM_INITDIALOG,
        // before the modal loop runs.
        PostMessage(dialog, WM_USER + 5, 0, 0);
        return TRUE;
    }
    if (message == WM_USER + 5) {
        ownerEnabledInside = IsWindowEnabled(modalOwner);
        // The second argument becomes DialogBox's return value, so the test expects 7.
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, AModalDialogRunsItsOwnLoopAndReturnsTheEndDialogResult) {
    registerLoggedClass(0);
    modalOwner = createLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The resource is registered and looked up by number here, where the other tests use a name.
    registerDialogResource(MAKEINTRESOURCE(42), testDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    EXPECT_EQ(DialogBox(programInstance(), MAKEINTRESOURCE(42), modalOwner, modalProc), 7);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(modalOwner));
    // -1 is the result when no dialog can be made, which keeps it apart from values passed to
    // EndDialog such as 7.
    EXPECT_EQ(DialogBox(programInstance(), "MISSING", modalOwner, modalProc), -1);
}

// A click on OK ends a modal dialog from inside the toolkit's event handling,
// with nothing queued: the dialog returns at once, not at the next message.
BOOL endOnOkProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Ends the dialog right in the handler of the button's command. Returning TRUE for
    // WM_INITDIALOG leaves the choice of the first focus to the dialog manager.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 3);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST_F(DialogTest, AModalDialogEndedByAClickReturnsAtOnce) {
    registerLoggedClass(0);
    HWND owner = createLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pumpAll();
    registerDialogResource("CLICKED", testDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    bool clicked = false, returnedBeforeLateMessage = true;
    QTimer click;
    // DialogBox blocks the test, so the click has to come from a timer that runs inside its loop.
    // It fires every 10 ms until the Ok button is visible, then stops itself.
    click.setInterval(10);
    QObject::connect(&click, &QTimer::timeout, [&] {
        for (HWND w : userState::windows) {
            // The clicked flag lets one click through, even if the walk over the windows goes on
            // to another with this id.
            if (w->id == IDOK && !clicked && w->widget->isVisible()) {
                clicked = true;
                click.stop();
                QTest::mouseClick(w->widget, Qt::LeftButton);
                // Wakes a loop that missed the end, and tells the test so.
                QTimer::singleShot(2000, [&] {
                    returnedBeforeLateMessage = false;
                    PostMessage(owner, WM_USER, 0, 0);
                });
            }
        }
    });
    click.start();
    EXPECT_EQ(DialogBox(programInstance(), "CLICKED", owner, endOnOkProc), 3);
    EXPECT_TRUE(clicked);
    // Still true if DialogBox came back before the two-second timer fired; a loop that had to be
    // woken by the posted message would have cleared it.
    EXPECT_TRUE(returnedBeforeLateMessage);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
