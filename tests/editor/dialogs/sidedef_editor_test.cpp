/*
 * Checks how texture names are read from TEXTURE lumps and how the Sidedef Editor shows and
 * changes the two sides of the current linedef. The first test feeds damaged lumps straight to the
 * reader; the others start the editor on a game WAD and use its sorted texture list. Lines are
 * shown through the Linedef Editor, whose refresh publishes the sides for this window. Each half
 * of the window has the same set of controls, so the helpers take a Half and serve both.
 */
#include "base/byte_order.h"
#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "tests/editor/dialogs/dialogs_fixture.h"
#include "tests/support/game_wad.h"
#include "wad/lump_name.h"

namespace {

constexpr int textureList = 10;

// The controls of one half.
struct Half {
    int x, y, above, wall, below, sector;
    // Both arrays go by row: above, wall, below. A "C" button sets its row's texture to "-", an
    // "S" button to the name selected in the list.
    int clear[3], set[3];
};
constexpr Half left{11, 12, 13, 16, 19, 22, {14, 17, 20}, {15, 18, 21}};
// Each id is the left half's id plus 12.
constexpr Half right{23, 24, 25, 28, 31, 34, {26, 29, 32}, {27, 30, 33}};

// Four bytes for each value, so that a case can spell out a texture lump as its count followed by
// its offsets, wrong ones included.
std::vector<uint8_t> int32s(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> bytes;
    for (const int32_t v : values) {
        uint8_t b[4];
        writeInt32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

// Adds a bare 8-byte name field, which has no closing zero when the name has 8 letters. The reader
// needs no more of a texture record than this.
std::vector<uint8_t> withName(std::vector<uint8_t> bytes, const char* name) {
    char field[8];
    setLumpName(field, name);
    bytes.insert(bytes.end(), field, field + 8);
    return bytes;
}

TEST(TextureNamesTest, OnlyWhatLiesInsideTheLumpIsRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> lump;
        std::vector<std::string> names;
    };
    // A name counts only if all its 8 bytes lie inside the lump. In the huge count case the name
    // stands at 12 and ends with the lump at 20; both offsets of 12 give it, and the name's own
    // letters read as offsets point far outside. In the next case the lump is 28 bytes long: -4
    // and 1000 are outside, 21 would need a byte 29, and 20 fits exactly.
    const Case cases[] = {
        {"two records", textureLump({"STARTAN2", "DOOR1"}), {"STARTAN2", "DOOR1"}},
        {"an empty lump", {}, {}},
        {"shorter than a count", {1, 0, 0}, {}},
        {"a negative count", withName(int32s({-1, 8}), "X"), {}},
        {"a huge count: the offsets end with the lump",
         withName(int32s({0x7FFFFFFF, 12, 12}), "HUGENAME"),
         {"HUGENAME", "HUGENAME"}},
        {"offsets before, past and across the end", withName(int32s({4, -4, 1000, 21, 20}), "INSIDE"), {"INSIDE"}},
        {"a count without offsets", int32s({3}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(textureNamesOfLump(c.lump.data(), c.lump.size()), c.names) << c.name;
}

// Sides, with the sectors they face:
//   line 0: right 0 (sector 1), left 1 (sector 2)
//   line 1: right 2 (sector 3), no left side
//   line 2: no right side, left 2
//   line 3: both indexes beyond the three sidedefs (stale)
class SidedefEditorTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        WadBuilder game = gameWad();
        // DOOR1 is in two lumps on purpose, and both entries are expected in the list. TEXTUREX is
        // shorter than a count and TEXTURES has a negative one, so neither adds a name. The lump
        // named in small letters is not taken as a texture lump, so LOWER must not appear.
        game.lump("TEXTURE1", textureLump({"STARTAN2", "DOOR1", "BIGDOOR1", "AASHITTY", "_UNDER"}))
            .lump("TEXTURE2", textureLump({"DOOR1", "ZZWOLF1"}))
            // A count far beyond the lump: every word up to its end is read
            // as an offset (the names' own bytes point outside it).
            .lump("TEXTURE3", withName(withName(int32s({1000, 20, -4, 99999, 28}), "GOODONE"), "LASTONE"))
            .lump("TEXTUREX", {1, 0, 0})
            .lump("TEXTURES", int32s({-5}))
            .lump("texture1", textureLump({"LOWER"}));
        startWith(game);
        LevelRecords records;
        records.vertexes = {{0, 0}, {64, 0}};
        records.linedefs = {
            {0, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 2, -1}, {0, 1, 0, 0, 0, -1, 2}, {0, 1, 0, 0, 0, 7, 9}};
        records.sidedefs = {side(16, -8, "-", "STARTAN2", "-", 1), side(0, 0, "BIGDOOR1", "-", "AASHITTY", 2),
                            side(5, 6, "DOOR1", "-", "-", 3)};
        // Sectors 1 to 3 are the ones the sides face, so four records make all of them valid.
        records.sectors.assign(4, Sector{});
        useLevel(records);
    }
    HWND editor() const { return sidedefEditorWindow; }
    void showLine(int16_t index) {
        // Setting the index alone changes nothing on screen. The Linedef Editor's refresh looks up
        // the two sides, publishes them and refreshes the Sidedef Editor.
        currentLinedef = index;
        refresh(linedefEditorWindow);
    }
    Sidedef& sidedef(int i) { return *level.sidedefs->at(i); }
    // A copy, so that a case can compare the sides before and after its work.
    std::vector<Sidedef> allSides() {
        const auto records = level.sidedefs->records();
        return {records.begin(), records.end()};
    }
    // The texts come in the order of the cases' lists: X, Y, above, wall, below, sector.
    std::vector<std::string> shown(const Half& h) {
        std::vector<std::string> texts;
        for (const int id : {h.x, h.y, h.above, h.wall, h.below, h.sector}) texts.push_back(itemText(editor(), id));
        return texts;
    }
    // Whether the fields, the sector display and the six buttons are enabled.
    std::vector<bool> enabled(const Half& h) {
        std::vector<bool> states;
        for (const int id : {h.x, h.y, h.sector, h.clear[0], h.set[0], h.clear[1], h.set[1], h.clear[2], h.set[2]})
            states.push_back(isEnabled(editor(), id));
        return states;
    }
    // The first match counts, which matters for DOOR1. A name not in the list gives an index past
    // the end; selecting that clears the selection, so the S click after it sets nothing and the
    // case fails.
    int textureIndex(const char* name) {
        const std::vector<std::string> names = listTexts(editor(), textureList);
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
};

TEST_F(SidedefEditorTest, TexturesOfEveryTextureLumpInOneSortedList) {
    // The order is the list box's own and not that of the bytes: "_" has a higher code than the
    // capital letters, yet _UNDER comes first.
    EXPECT_EQ(listTexts(editor(), textureList),
              (std::vector<std::string>{"_UNDER", "AASHITTY", "BIGDOOR1", "DOOR1", "DOOR1", "GOODONE", "LASTONE",
                                        "STARTAN2", "ZZWOLF1"}));
    // An entry is selected from the start, so an S button has a name to set before the user picks
    // one.
    EXPECT_EQ(selectedIndex(editor(), textureList), 0);
}

TEST_F(SidedefEditorTest, RefreshFillsBothHalvesOrBlanksAMissingOne) {
    const std::vector<bool> on(9, true), off(9, false);
    const std::vector<std::string> blank(6, "");
    struct Case {
        int16_t line;
        std::vector<std::string> left, right;
        std::vector<bool> leftEnabled, rightEnabled;
    };
    const Case cases[] = {
        {0, {"0", "0", "BIGDOOR1", "-", "AASHITTY", "2"}, {"16", "-8", "-", "STARTAN2", "-", "1"}, on, on},
        {1, blank, {"5", "6", "DOOR1", "-", "-", "3"}, off, on},
        {2, {"5", "6", "DOOR1", "-", "-", "3"}, blank, on, off},
        {3, blank, blank, off, off},
    };
    for (const Case& c : cases) {
        // Filling an edit field reports EN_CHANGE just as typing does, so a refresh also runs the
        // code that writes to the records. Blanking a half must not store a 0 in a side shown
        // earlier.
        showLine(c.line);
        EXPECT_EQ(shown(left), c.left) << c.line;
        EXPECT_EQ(shown(right), c.right) << c.line;
        EXPECT_EQ(enabled(left), c.leftEnabled) << c.line;
        EXPECT_EQ(enabled(right), c.rightEnabled) << c.line;
    }
    // The refreshes changed no record.
    EXPECT_EQ(sidedef(0).xOffset, 16);
    EXPECT_EQ(sidedef(0).yOffset, -8);
    EXPECT_EQ(sidedef(2).xOffset, 5);
}

TEST_F(SidedefEditorTest, CommandsChangeTheSidesAtOnce) {
    showLine(0);
    struct Case {
        const char* action;
        std::function<void()> act;
        Sidedef right, left;
        const char* label;  // the label the action changed
        int labelId;
    };
    // Each case starts from the records the one before left, and so does the list's selection:
    // "right above S" picks nothing and sets the STARTAN2 chosen one case earlier. The left X is 0
    // before "x1" is typed and stays 0, while the field keeps the typed text.
    const Case cases[] = {
        {"right wall C", [&] { clickButton(editor(), right.clear[1]); }, side(16, -8, "-", "-", "-", 1),
         side(0, 0, "BIGDOOR1", "-", "AASHITTY", 2), "-", right.wall},
        {"right wall S with ZZWOLF1",
         [&] {
             choose(editor(), textureList, textureIndex("ZZWOLF1"));
             clickButton(editor(), right.set[1]);
         },
         side(16, -8, "-", "ZZWOLF1", "-", 1), side(0, 0, "BIGDOOR1", "-", "AASHITTY", 2), "ZZWOLF1", right.wall},
        {"left above C", [&] { clickButton(editor(), left.clear[0]); }, side(16, -8, "-", "ZZWOLF1", "-", 1),
         side(0, 0, "-", "-", "AASHITTY", 2), "-", left.above},
        {"left below S with an 8-letter name",
         [&] {
             // Eight letters fill the whole name field with no closing zero, so neither the record
             // nor the label may count on one.
             choose(editor(), textureList, textureIndex("STARTAN2"));
             clickButton(editor(), left.set[2]);
         },
         side(16, -8, "-", "ZZWOLF1", "-", 1), side(0, 0, "-", "-", "STARTAN2", 2), "STARTAN2", left.below},
        {"right above S", [&] { clickButton(editor(), right.set[0]); }, side(16, -8, "STARTAN2", "ZZWOLF1", "-", 1),
         side(0, 0, "-", "-", "STARTAN2", 2), "STARTAN2", right.above},
        {"right X typed", [&] { typeText(editor(), right.x, "-24"); }, side(-24, -8, "STARTAN2", "ZZWOLF1", "-", 1),
         side(0, 0, "-", "-", "STARTAN2", 2), "-24", right.x},
        {"left Y typed", [&] { typeText(editor(), left.y, "12"); }, side(-24, -8, "STARTAN2", "ZZWOLF1", "-", 1),
         side(0, 12, "-", "-", "STARTAN2", 2), "12", left.y},
        {"letters in the left X", [&] { typeText(editor(), left.x, "x1"); },
         side(-24, -8, "STARTAN2", "ZZWOLF1", "-", 1), side(0, 12, "-", "-", "STARTAN2", 2), "x1", left.x},
        {"S without a selected texture",
         [&] {
             // An index of -1 clears the selection. The button then has no name to give, and the
             // row keeps its "-".
             SendDlgItemMessage(editor(), textureList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
             clickButton(editor(), right.set[2]);
         },
         side(-24, -8, "STARTAN2", "ZZWOLF1", "-", 1), side(0, 12, "-", "-", "STARTAN2", 2), "-", right.below},
    };
    for (const Case& c : cases) {
        c.act();
        // Whole records are compared, so a write to the wrong row, field or side fails the case
        // too.
        EXPECT_EQ(encodeRecords(std::vector<Sidedef>{sidedef(0)}), encodeRecords(std::vector<Sidedef>{c.right}))
            << c.action;
        EXPECT_EQ(encodeRecords(std::vector<Sidedef>{sidedef(1)}), encodeRecords(std::vector<Sidedef>{c.left}))
            << c.action;
        EXPECT_EQ(itemText(editor(), c.labelId), c.label) << c.action;
        // Sidedef 2 belongs to other lines and must stay as it was.
        EXPECT_EQ(lumpNameString(sidedef(2).upperTexture), "DOOR1");
    }
}

TEST_F(SidedefEditorTest, AMissingHalfChangesNothing) {
    const std::vector<uint8_t> before = encodeRecords(allSides());
    // The list has its first entry selected here, so each S click would write a name if the
    // missing side did not stop it.
    auto workHalf = [&](const Half& h) {
        typeText(editor(), h.x, "99");
        typeText(editor(), h.y, "99");
        for (int row = 0; row < 3; ++row) {
            clickButton(editor(), h.clear[row]);
            clickButton(editor(), h.set[row]);
        }
    };
    showLine(1);  // no left side
    workHalf(left);
    showLine(2);  // no right side
    workHalf(right);
    showLine(3);  // both stale
    workHalf(left);
    workHalf(right);
    // The published sides stay, but the linedef is gone.
    showLine(0);
    currentLinedef = -1;
    workHalf(left);
    workHalf(right);
    EXPECT_EQ(encodeRecords(allSides()), before);
}

TEST_F(SidedefEditorTest, OkHidesTheEditorInAnyState) {
    for (const int16_t line : {int16_t{0}, int16_t{-1}}) {
        currentLinedef = line;
        // The window is shown first, so that its hiding can be seen in both rounds.
        ShowWindow(editor(), SW_SHOW);
        clickButton(editor(), IDOK);
        EXPECT_FALSE(IsWindowVisible(editor())) << line;
    }
}

TEST_F(SidedefEditorTest, NoSidedefsLeavesTheEditorAlone) {
    showLine(0);
    resetLevel();
    // This level has a linedef but no sidedefs. A side past the end of an existing array blanks
    // its half, but without any sidedefs the window is not touched: X still shows the 16 of the
    // old level, and the left half stays enabled though the new line has no left side.
    useLevel({{0, 0}, {1, 1}}, {{0, 1, 0, 0, 0, 0, -1}});
    showLine(0);
    EXPECT_EQ(itemText(editor(), right.x), "16");
    EXPECT_TRUE(isEnabled(editor(), left.x));
}

// Without TEXTURE lumps the list is empty and "S" has no name to set.
class NoTexturesTest : public DialogsTest {};

TEST_F(NoTexturesTest, SetDoesNothing) {
    // The plain game WAD holds only the palette, so no texture name is found and nothing can be
    // selected.
    startWith(gameWad());
    useLevel(LevelRecords{{}, {{0, 0}, {1, 1}}, {{0, 1, 0, 0, 0, 0, -1}}, {side(0, 0, "A", "B", "C", 0)}, {}});
    currentLinedef = 0;
    refresh(linedefEditorWindow);
    EXPECT_TRUE(listTexts(sidedefEditorWindow, textureList).empty());
    for (const int id : right.set) clickButton(sidedefEditorWindow, id);
    const Sidedef& s = *level.sidedefs->at(0);
    // The three names joined show in one check that none of the rows was changed.
    EXPECT_EQ(lumpNameString(s.upperTexture) + lumpNameString(s.middleTexture) + lumpNameString(s.lowerTexture), "ABC");
}

}  // namespace
