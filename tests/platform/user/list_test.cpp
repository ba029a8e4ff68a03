// Sorted drop-down lists with item data, and list boxes: the order, the
// selection rules, searching, and which changes notify the parent.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>

#include "tests/platform/user/user_fixture.h"

namespace {

constexpr int comboId = 10, listId = 20;

// Builds one dialog for each test with a sorted drop-down list and an unsorted list box. The
// dialog procedure logs every message the dialog receives, so a test can act on a control and then
// ask notifications() what the parent was told.
class ListTest : public UserTest {
protected:
    // The template must be registered before CreateDialog looks it up by name. The log is cleared
    // last, so messages from creating and showing the dialog can't be taken for notifications
    // caused by the test.
    void SetUp() override {
        registerDialogResource(
            "LISTS", DialogTemplate{"Lists",
                                    WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    "",
                                    "Arial",
                                    9,
                                    0,
                                    0,
                                    120,
                                    120,
                                    {{"COMBOBOX", comboId, "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 4,
                                      4, 84, 104},
                                     {"LISTBOX", listId, "", LBS_NOTIFY | WS_VSCROLL, 4, 30, 84, 60}}});
        dialog = CreateDialog(programInstance(), "LISTS", nullptr, loggingDialogProc);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog->widget));
        messageLog.clear();
    }
    LRESULT combo(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(dialog, comboId, message, wParam, lParam);
    }
    LRESULT add(const char* text) { return combo(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    // Reads the whole drop-down list in its present order through messages alone. Each entry, with
    // its terminator, must fit the 64 byte buffer.
    std::vector<std::string> items() {
        std::vector<std::string> texts;
        for (LRESULT i = 0; i < combo(CB_GETCOUNT); ++i) {
            char text[64];
            // Both messages must report the same length, so a caller may size its buffer from
            // CB_GETLBTEXTLEN.
            EXPECT_EQ(combo(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)),
                      combo(CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
            texts.emplace_back(text);
        }
        return texts;
    }
    std::vector<Logged> notifications() { return only({WM_COMMAND}); }
    HWND dialog = nullptr;
};

TEST(ListOrder, IgnoresCaseAndSortsSymbolsBeforeDigitsBeforeLetters) {
    const char* const ascending[] = {"-", "_x", "0", "9", "a", "B", "FLAT1_1", "FLAT10", "imp", "Imp2", "z"};
    // Each neighbouring pair is compared both ways, so the order must be strict and antisymmetric.
    // "FLAT1_1" comes before "FLAT10" because the first difference is '_' against '0', and symbols
    // sort before digits.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        EXPECT_LT(listCompare(ascending[i], ascending[i + 1]), 0) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(listCompare(ascending[i + 1], ascending[i]), 0);
    }
    EXPECT_EQ(listCompare("Imp", "imp"), 0);
    // A text that is a prefix of another sorts first.
    EXPECT_LT(listCompare("Imp", "Imps"), 0);
}

TEST_F(ListTest, AddingToASortedListReturnsThePlaceWhereItemDataThenStays) {
    struct {
        const char* text;
        LRESULT position;
        LPARAM data;
    } const entries[] = {{"Zombieman", 0, 3004}, {"imp", 0, 3001},         {"Imp", 1, -1},
                         {"_x", 0, 7},           {"armor bonus", 1, 2015}, {"Baron of Hell", 2, 3003}};
    // The expected positions hold at the moment of each insertion. "Zombieman" gets 0, "imp"
    // pushes it down to 1, and "Imp", which compares equal to "imp", goes behind it at 1. Later
    // insertions shift these entries, so the returned index is good for setting the data only
    // until the next add.
    for (const auto& e : entries) {
        LRESULT at = add(e.text);
        EXPECT_EQ(at, e.position) << e.text;
        combo(CB_SETITEMDATA, static_cast<WPARAM>(at), e.data);
    }
    EXPECT_EQ(items(), (std::vector<std::string>{"_x", "armor bonus", "Baron of Hell", "imp", "Imp", "Zombieman"}));
    const LPARAM dataInOrder[] = {7, 2015, 3003, 3001, -1, 3004};
    // The data must have moved along with its entry. At index 4 the result -1 is the stored data
    // of "Imp", although it is the same number as CB_ERR, so a caller can't tell the two apart by
    // value.
    for (WPARAM i = 0; i < std::size(dataInOrder); ++i) EXPECT_EQ(combo(CB_GETITEMDATA, i), dataInOrder[i]);
    // Six entries occupy indexes 0 to 5, so 6 is the first one out of range.
    EXPECT_EQ(combo(CB_GETITEMDATA, 6), CB_ERR);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(ListTest, ThereIsNoSelectionUntilTheProgramSetsOneAndSettingItIsSilent) {
    add("Zombieman");
    add("Imp");
    EXPECT_EQ(combo(CB_GETCURSEL), CB_ERR);
    // QComboBox makes the first item added to an empty box current by itself, so the layer has to
    // undo that for the box to show no text.
    EXPECT_EQ(static_cast<QComboBox*>(GetDlgItem(dialog, comboId)->widget)->currentText().toStdString(), "");
    // The sorted order is Imp, Zombieman, so index 1 selects Zombieman. The next insertion at 0
    // moves that selection to 2.
    EXPECT_EQ(combo(CB_SETCURSEL, 1), 1);
    add("Arachnotron");  // sorts before the selection, which stays on its item
    EXPECT_EQ(combo(CB_GETCURSEL), 2);
    // An index out of range is reported as an error and also clears the selection that was there.
    EXPECT_EQ(combo(CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(combo(CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(ListTest, TheUsersChoiceIsReportedAsASelectionChange) {
    add("Imp");
    add("Zombieman");
    combo(CB_SETCURSEL, 0);
    HWND box = GetDlgItem(dialog, comboId);
    // The key goes to the toolkit widget, not through a CB_ message, because only a change made by
    // the user notifies the parent. Down moves the selection from Imp at 0 to Zombieman at 1.
    QTest::keyClick(box->widget, Qt::Key_Down);
    pumpDialog(dialog);
    EXPECT_EQ(combo(CB_GETCURSEL), 1);
    // The whole list is compared, so a second notification for the same key press would fail too.
    // The low word carries the control's ID, the high word the notification code, and lParam the
    // control's handle.
    EXPECT_EQ(
        notifications(),
        (std::vector<Logged>{{dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box)}}));
}

// The wheel over a closed drop-down list changes nothing.
TEST_F(ListTest, AClosedListIgnoresTheWheel) {
    add("Imp");
    add("Zombieman");
    add("Demon");
    combo(CB_SETCURSEL, 1);
    QWidget* box = GetDlgItem(dialog, comboId)->widget;
    // The selection starts in the middle so that both directions have somewhere to go. One step
    // down and two up do not cancel out: a box that obeyed the wheel would go 1, 2, 1, 0 and end
    // on another entry.
    for (int delta : {-120, 120, 120}) {
        QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers straight to the box, so the result does not depend on focus or on
        // where the pointer is.
        QApplication::sendEvent(box, &wheel);
    }
    pumpDialog(dialog);
    EXPECT_EQ(combo(CB_GETCURSEL), 1);
    EXPECT_TRUE(notifications().empty());
}

// List entries are bytes too: a Latin-1 name is kept, found and sorted as bytes.
TEST_F(ListTest, EntriesKeepEveryByte) {
    // The name is five bytes long, with 0xE8 alone for the accented letter. Encoded as UTF-8 it
    // would take six, so the length checks below catch a conversion as well as the comparisons do.
    const std::string name = "Cr\xE8me";
    add(name.c_str());
    char text[32];
    ASSERT_EQ(combo(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), static_cast<LRESULT>(name.size()));
    EXPECT_EQ(std::string(text), name);
    EXPECT_EQ(combo(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())), 0);
    combo(CB_SETCURSEL, 0);
    // The window text of a drop-down list is its selected entry, so the selection has to be made
    // first.
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, comboId), text, sizeof text), static_cast<int>(name.size()));
    EXPECT_EQ(std::string(text), name);
    SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    EXPECT_EQ(SendDlgItemMessage(dialog, listId, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)),
              static_cast<LRESULT>(name.size()));
    EXPECT_EQ(std::string(text), name);
}

TEST_F(ListTest, FindingStartsAfterTheGivenEntryAndWrapsAround) {
    for (const char* flat : {"FLAT1", "FLAT10", "FLAT14", "CEIL1_1", "flat5"}) add(flat);
    // CEIL1_1, FLAT1, FLAT10, FLAT14, flat5
    struct {
        UINT message;
        WPARAM start;
        const char* text;
        LRESULT found;
    } const searches[] = {
        {CB_FINDSTRING, static_cast<WPARAM>(-1), "flat1", 1},
        {CB_FINDSTRING, 0, "FLAT1", 1},
        {CB_FINDSTRING, 1, "flat1", 2},
        {CB_FINDSTRING, 3, "flat1", 1},
        {CB_FINDSTRING, 0, "ceil", 0},
        {CB_FINDSTRING, 0, "NUKAGE", CB_ERR},
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "FLAT5", 4},
        {CB_FINDSTRINGEXACT, 0, "FLAT", CB_ERR},
    };
    // The entry at the start index is looked at last. Starting at 3, "flat1" is tried against
    // flat5 at 4, then wraps to CEIL1_1 at 0 and matches FLAT1 at 1. Starting at 0, "ceil" goes
    // all the way round and still finds entry 0. A start of -1 begins at the top.
    for (const auto& s : searches) {
        EXPECT_EQ(combo(s.message, s.start, reinterpret_cast<LPARAM>(s.text)), s.found)
            << s.text << " after " << static_cast<int>(s.start);
    }
    // This searches by prefix like CB_FINDSTRING, but also selects what it finds.
    EXPECT_EQ(combo(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("flat14")), 3);
    EXPECT_EQ(combo(CB_GETCURSEL), 3);
    combo(CB_RESETCONTENT);
    EXPECT_EQ(combo(CB_GETCOUNT), 0);
    EXPECT_EQ(combo(CB_GETCURSEL), CB_ERR);
}

TEST_F(ListTest, AListBoxKeepsItsOrderAndReportsADoubleClick) {
    HWND list = GetDlgItem(dialog, listId);
    // The list box has no LBS_SORT style, so MAP02 stays at index 0 where it was added.
    for (const char* level : {"MAP02", "MAP01", "MAP03"}) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
    }
    SendMessage(list, LB_SETCURSEL, 0, 0);
    char text[16];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(SendMessage(list, LB_GETCURSEL, 0, 0)),
                reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "MAP02");
    EXPECT_TRUE(notifications().empty());

    auto* widget = static_cast<QListWidget*>(list->widget);
    QRect second = widget->visualItemRect(widget->item(1));
    // Item rectangles are in viewport coordinates, so the click must go to the viewport and not to
    // the list widget itself.
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    pumpDialog(dialog);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    std::vector<WORD> codes;
    for (const Logged& m : notifications()) codes.push_back(HIWORD(m.wParam));
    // The double click lands on an entry that was not selected, so the selection change is
    // reported before the double click.
    EXPECT_EQ(codes, (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

}  // namespace
