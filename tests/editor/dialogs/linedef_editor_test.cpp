/*
 * Checks how a linedef's length is computed and how the Linedef Editor shows and changes the
 * current linedef. The fixture puts three linedefs into memory; a case sets currentLinedef,
 * refreshes the window, works a control and then reads the record, the controls or the Sidedef
 * Editor. A refresh also publishes the line's two sidedef indexes and refreshes the Sidedef
 * Editor, so both windows are watched. Without a refresh the controls keep what an earlier step
 * left in them, and several cases rely on that.
 */
#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "tests/editor/dialogs/dialogs_fixture.h"

namespace {

constexpr int typeList = 10;
constexpr int tagField = 20;
constexpr int sidesButton = 21;
constexpr int typeNumber = 22;
constexpr int lengthDisplay = 23;
constexpr int rightSector = 34;  // the Sidedef Editor's right half

TEST(LinedefLengthTest, RoundedAndWithoutOverflow) {
    struct Case {
        Vertex start, end;
        long long length;
    };
    // The wide cases go past what small types hold: 20000 - (-20000) = 40000 does not fit in 16
    // bits, and the last diagonal has 65535 * 65535 * 2 = 8589672450 under the root, which does
    // not fit in 32. Its root is 92680.49, so 92680. For (1,1) the root 1.414 goes down to 1.
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5},
        {{0, 0}, {1, 1}, 1},
        {{0, 0}, {2, 3}, 4},  // 3.606
        {{7, -7}, {7, -7}, 0},
        {{-20000, 0}, {20000, 0}, 40000},
        {{0, 32767}, {0, -32768}, 65535},
        {{-32768, -32768}, {32767, 32767}, 92680},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linedefLength(&c.start, &c.end), c.length) << c.end.x << "," << c.end.y;
        // Swapping the ends changes only the signs of the differences, so the length must be the
        // same.
        EXPECT_EQ(linedefLength(&c.end, &c.start), c.length);
    }
    const Vertex v{0, 0};
    // A missing vertex gives -1, which stays distinct from the 0 of two vertexes at the same
    // place.
    EXPECT_EQ(linedefLength(&v, nullptr), -1);
    EXPECT_EQ(linedefLength(nullptr, &v), -1);
}

// Three vertexes; line 0 from (0,0) to (3,4) with sidedefs 0 and 1, line 1
// from (0,0) to (-20000,0) with only a right side, line 2 ending at a vertex
// the file does not hold.
//
//   (3,4)
//     \ line 0
//      (0,0) ------------ line 1 ----------- (-20000,0)
class LinedefEditorTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The list shows these names sorted, so Door is index 0, Exit 1 and odd 2. The negative
        // number checks that types are signed.
        startWith(gameWad(), "[LINETYPES]\n1,Door\n11,Exit\n-3,odd\n");
        LevelRecords records;
        records.vertexes = {{0, 0}, {3, 4}, {-20000, 0}};
        // 0x0200 is a flag without a check box. It is set here so that the cases can see it
        // survive changes to the other flags.
        records.linedefs = {{0, 1, static_cast<int16_t>(0x0200 | 0x0005), 1, 7, 0, 1},
                            {0, 2, 0x0100, 11, -2, 2, -1},
                            {0, 30000, 0, 99, 0, 0, -1}};
        // The three sides face different sectors, 5, 6 and 8, so the sector number shown tells
        // which side was picked. Nine sectors make index 8 valid.
        records.sidedefs = {side(0, 0, "-", "STARTAN2", "-", 5), side(0, 0, "-", "-", "-", 6),
                            side(0, 0, "-", "-", "-", 8)};
        records.sectors.assign(9, Sector{});
        useLevel(records);
    }
    HWND editor() const { return linedefEditorWindow; }
    Linedef& line(int i) { return *level.linedefs->at(i); }
    // Boxes 11 to 19 stand for flag bits 0 to 8 in that order. Flags 0x0205 have bits 0, 2 and 9
    // set, so boxes 11 and 13 are checked and bit 9 shows nowhere.
    std::vector<bool> boxes() {
        std::vector<bool> marks;
        for (int id = 11; id <= 19; ++id) marks.push_back(isChecked(editor(), id));
        return marks;
    }
};

TEST_F(LinedefEditorTest, RefreshShowsTheLineAndPublishesItsSides) {
    struct Case {
        int16_t current;
        const char* type;
        const char* number;
        std::vector<bool> boxes;
        const char* tag;
        const char* length;
        int16_t right, left;
        const char* rightSector;
    };
    const Case cases[] = {
        {0, "Door", "1", {true, false, true, false, false, false, false, false, false}, "7", "5", 0, 1, "5"},
        {1, "Exit", "11", {false, false, false, false, false, false, false, false, true}, "-2", "20000", 2, -1, "8"},
        // A vertex outside the array has no length; a type not in the table no selection.
        {2, "(none)", "99", {false, false, false, false, false, false, false, false, false}, "0", "", 0, -1, "5"},
        // No current linedef: nothing changes, the Sidedef Editor is not refreshed.
        {-1, "(none)", "99", {false, false, false, false, false, false, false, false, false}, "0", "", 0, -1, "5"},
        {3, "(none)", "99", {false, false, false, false, false, false, false, false, false}, "0", "", 0, -1, "5"},
    };
    for (const Case& c : cases) {
        currentLinedef = c.current;
        refresh(editor());
        EXPECT_EQ(selectedText(editor(), typeList), c.type) << c.current;
        EXPECT_EQ(itemText(editor(), typeNumber), c.number) << c.current;
        EXPECT_EQ(boxes(), c.boxes) << c.current;
        EXPECT_EQ(itemText(editor(), tagField), c.tag) << c.current;
        EXPECT_EQ(itemText(editor(), lengthDisplay), c.length) << c.current;
        EXPECT_EQ(currentRightSidedef, c.right) << c.current;
        EXPECT_EQ(currentLeftSidedef, c.left) << c.current;
        EXPECT_EQ(itemText(sidedefEditorWindow, rightSector), c.rightSector) << c.current;
    }
    // The refresh wrote nothing: the tag field's change read back its own value.
    EXPECT_EQ(line(0).tag, 7);
    EXPECT_EQ(line(1).tag, -2);
}

TEST_F(LinedefEditorTest, CommandsChangeTheRecordAtOnce) {
    currentLinedef = 0;
    // The boxes must show the record's flags before any click, because clickCheckBox flips the
    // mark on display. On a blank window the click meant to turn Impassable off would turn it on.
    refresh(editor());
    struct Case {
        const char* action;
        std::function<void()> act;
        int16_t special, flags, tag;
    };
    // Each case builds on the one before. The flags go 0x0205, 0x0204 (bit 0 off), 0x0304 (bit 8
    // on), 0x030C (bit 3 on) and 0x034C (bit 6 on), with 0x0200 kept throughout. Text that is no
    // number, or does not fit in 16 signed bits, gives a tag of 0.
    const Case cases[] = {
        {"pick Exit", [&] { choose(editor(), typeList, 1); }, 11, 0x0205, 7},
        {"Impassable off", [&] { clickCheckBox(editor(), 11); }, 11, 0x0204, 7},
        {"Mapped at start on", [&] { clickCheckBox(editor(), 19); }, 11, 0x0304, 7},
        {"Wall above is unpegged on", [&] { clickCheckBox(editor(), 14); }, 11, 0x030C, 7},
        {"Soundproof on", [&] { clickCheckBox(editor(), 17); }, 11, 0x034C, 7},
        {"an empty Trigger", [&] { typeText(editor(), tagField, ""); }, 11, 0x034C, 0},
        {"a lone minus", [&] { typeText(editor(), tagField, "-"); }, 11, 0x034C, 0},
        {"then 5", [&] { typeText(editor(), tagField, "-5"); }, 11, 0x034C, -5},
        {"letters", [&] { typeText(editor(), tagField, "ab"); }, 11, 0x034C, 0},
        {"out of range", [&] { typeText(editor(), tagField, "40000"); }, 11, 0x034C, 0},
        {"the top", [&] { typeText(editor(), tagField, "32767"); }, 11, 0x034C, 32767},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(line(0).special, c.special) << c.action;
        EXPECT_EQ(line(0).flags, c.flags) << c.action;
        EXPECT_EQ(line(0).tag, c.tag) << c.action;
        // A pick shows its number only at the next refresh.
        EXPECT_EQ(itemText(editor(), typeNumber), "1") << c.action;
        // The neighbouring record must not move, since a change belongs to the current linedef
        // alone.
        EXPECT_EQ(line(1).special, 11);
        EXPECT_EQ(line(1).flags, 0x0100);
    }
    refresh(editor());
    EXPECT_EQ(itemText(editor(), typeNumber), "11");
}

TEST_F(LinedefEditorTest, NoCurrentLinedefIgnoresTheFieldsButNotTheButtons) {
    for (const int16_t current : {int16_t{-1}, int16_t{3}}) {
        currentLinedef = current;
        // Ok hid the window at the end of the round before, so it is shown again to make the next
        // hiding visible.
        ShowWindow(editor(), SW_SHOW);
        choose(editor(), typeList, 2);
        clickCheckBox(editor(), 12);
        typeText(editor(), tagField, "9");
        const int16_t tags[] = {7, -2, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(line(i).tag, tags[i]);
            // -3 is the number of entry 2, the one just picked, and 0x0002 is the bit of box 12.
            // No record had either before.
            EXPECT_NE(line(i).special, -3);
            EXPECT_EQ(line(i).flags & 0x0002, 0);
        }
        // "Sides" shows the Sidedef Editor and "Ok" hides this one, in any state.
        ShowWindow(sidedefEditorWindow, SW_HIDE);
        clickButton(editor(), sidesButton);
        EXPECT_TRUE(IsWindowVisible(sidedefEditorWindow)) << current;
        clickButton(editor(), IDOK);
        EXPECT_FALSE(IsWindowVisible(editor())) << current;
        EXPECT_TRUE(IsWindowVisible(sidedefEditorWindow)) << "Ok leaves the Sidedef Editor alone";
    }
}

TEST_F(LinedefEditorTest, SidesOnAVisibleSidedefEditorKeepsItsContents) {
    currentLinedef = 0;
    refresh(editor());
    clickButton(editor(), sidesButton);
    // The record changes behind the editor's back. If the second click refilled the window, the
    // display would go from 5 to 3.
    level.sidedefs->at(0)->sector = 3;
    clickButton(editor(), sidesButton);
    EXPECT_TRUE(IsWindowVisible(sidedefEditorWindow));
    EXPECT_EQ(itemText(sidedefEditorWindow, rightSector), "5");
}

}  // namespace
