/*
 * Drives the Thing Editor's window through its controls and checks that the window and the level's
 * thing records agree. Data flows two ways: refresh copies the record that currentThing picks into
 * the type list, the check boxes and the angle display, while a choice or click writes to that
 * record straight away. The fixture loads a small type table before each test; the test then loads
 * two things and sets currentThing before it works the controls.
 */
#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "tests/editor/dialogs/dialogs_fixture.h"

namespace {

constexpr int typeList = 10;
constexpr int angleDisplay = 16;

class ThingEditorTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The list sorts by text, giving Player 1 start, Shotgun, Zombieman, so index 2 means type
        // 3004 although that entry is second in the file.
        startWith(gameWad(), "[THINGS]\n1,Player 1 start\n3004,Zombieman\n2001,Shotgun\n");
    }
    HWND editor() const { return thingEditorWindow; }
    // Two things: the second carries bits outside the five shown ones.
    void useThings() {
        // 0xFFE0 | 0x0009 is 0xFFE9, so bits 0 and 3 are set among the five shown. No compass
        // button gives the angle 10.
        useLevel({}, {}, {Thing{0, 0, 90, 1, 0x0007}, Thing{64, 64, 10, 2001, static_cast<int16_t>(0xFFE0 | 0x0009)}});
    }
    Thing& thing(int i) { return *level.things->at(i); }
    std::vector<bool> boxes() {
        std::vector<bool> marks;
        // Box 11 + n shows bit n of the flags: 0x0007 checks boxes 11 to 13 and leaves 14 and 15
        // clear.
        for (int id = 11; id <= 15; ++id) marks.push_back(isChecked(editor(), id));
        return marks;
    }
};

TEST_F(ThingEditorTest, RefreshShowsTheCurrentThing) {
    EXPECT_EQ(selectedText(editor(), typeList), "Player 1 start");  // before any refresh
    EXPECT_EQ(itemText(editor(), angleDisplay), "");
    useThings();
    struct Case {
        int16_t current;
        const char* type;
        std::vector<bool> boxes;
        const char* angle;
    };
    // The order matters: the last two rows expect what the row for thing 0 left in the controls.
    const Case cases[] = {
        {1, "Shotgun", {true, false, false, true, false}, "10"},
        {0, "Player 1 start", {true, true, true, false, false}, "90"},
        // No current thing, or one outside the array: the controls stay.
        {-1, "Player 1 start", {true, true, true, false, false}, "90"},
        {2, "Player 1 start", {true, true, true, false, false}, "90"},
    };
    for (const Case& c : cases) {
        currentThing = c.current;
        refresh(editor());
        EXPECT_EQ(selectedText(editor(), typeList), c.type) << c.current;
        EXPECT_EQ(boxes(), c.boxes) << c.current;
        EXPECT_EQ(itemText(editor(), angleDisplay), c.angle) << c.current;
    }
    // A type the table does not hold: no selection, the record keeps it.
    thing(0).type = 9999;
    // A negative angle is shown as stored, not turned into 270.
    thing(0).angle = -90;
    currentThing = 0;
    refresh(editor());
    EXPECT_EQ(selectedIndex(editor(), typeList), -1);
    EXPECT_EQ(itemText(editor(), angleDisplay), "-90");
    EXPECT_EQ(thing(0).type, 9999);
}

TEST_F(ThingEditorTest, CommandsChangeTheRecordAtOnce) {
    useThings();
    currentThing = 1;
    refresh(editor());
    const Thing before = thing(1);
    struct Case {
        const char* action;
        std::function<void()> act;
        int16_t type, flags, angle;
        const char* angleShown;
    };
    const int16_t high = static_cast<int16_t>(0xFFE0);
    // The rows build on each other. The low flag bits go from 0x09 to 0x0B when bit 1 is set, to
    // 0x03 when bit 3 is cleared and to 0x13 when bit 4 is set, while the high bits must survive
    // each click.
    const Case cases[] = {
        {"pick Zombieman", [&] { choose(editor(), typeList, 2); }, 3004, static_cast<int16_t>(high | 0x0009), 10, "10"},
        {"Level 3 on", [&] { clickCheckBox(editor(), 12); }, 3004, static_cast<int16_t>(high | 0x000B), 10, "10"},
        {"Deaf Guard off", [&] { clickCheckBox(editor(), 14); }, 3004, static_cast<int16_t>(high | 0x0003), 10, "10"},
        {"Network Game on", [&] { clickCheckBox(editor(), 15); }, 3004, static_cast<int16_t>(high | 0x0013), 10, "10"},
        {"compass 135", [&] { clickButton(editor(), 209); }, 3004, static_cast<int16_t>(high | 0x0013), 135, "135"},
        {"compass 135 again", [&] { clickButton(editor(), 209); }, 3004, static_cast<int16_t>(high | 0x0013), 135,
         "135"},
        {"compass 270", [&] { clickButton(editor(), 203); }, 3004, static_cast<int16_t>(high | 0x0013), 270, "270"},
        {"another notification of the list",
         [&] { SendMessage(editor(), WM_COMMAND, MAKEWPARAM(typeList, CBN_DROPDOWN), 0); }, 3004,
         static_cast<int16_t>(high | 0x0013), 270, "270"},
    };
    for (const Case& c : cases) {
        // No refresh follows, so the command itself has to update the angle display.
        c.act();
        EXPECT_EQ(thing(1).type, c.type) << c.action;
        EXPECT_EQ(thing(1).flags, c.flags) << c.action;
        EXPECT_EQ(thing(1).angle, c.angle) << c.action;
        EXPECT_EQ(itemText(editor(), angleDisplay), c.angleShown) << c.action;
        EXPECT_EQ(thing(1).x, before.x);
        EXPECT_EQ(thing(1).y, before.y);
        EXPECT_EQ(thing(0).type, 1) << "the other thing stays";
    }
}

TEST_F(ThingEditorTest, EveryCompassButtonSetsItsAngle) {
    useThings();
    currentThing = 0;
    // Thing 0 starts at 90 and each button differs from the angle before it, so a click that did
    // nothing would show.
    const std::pair<int, int16_t> buttons[] = {{208, 45},  {202, 90},  {209, 135}, {204, 0},
                                               {205, 180}, {211, 315}, {203, 270}, {210, 225}};
    for (const auto& [id, angle] : buttons) {
        clickButton(editor(), id);
        EXPECT_EQ(thing(0).angle, angle) << id;
        EXPECT_EQ(itemText(editor(), angleDisplay), std::to_string(angle));
    }
}

TEST_F(ThingEditorTest, NoCurrentThingIgnoresEveryCommand) {
    useThings();
    // With two things, 2 is the first index past the end; 32767 is the largest value an int16_t
    // holds.
    for (const int16_t current : {int16_t{-1}, int16_t{2}, int16_t{32767}}) {
        currentThing = current;
        choose(editor(), typeList, 1);
        clickCheckBox(editor(), 11);
        clickButton(editor(), 205);
        EXPECT_EQ(thing(0).type, 1);
        EXPECT_EQ(thing(0).flags, 0x0007);
        EXPECT_EQ(thing(0).angle, 90);
        EXPECT_EQ(thing(1).angle, 10);
    }
    // Nor without a thing array at all.
    resetLevel();
    // Index 0 would be valid if there were an array. thing() cannot be used here because it
    // dereferences level.things, so the calls only have to return.
    currentThing = 0;
    refresh(editor());
    clickButton(editor(), 205);
}

}  // namespace
