#include <filesystem>

#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "platform/gdi/gdi.h"
#include "tests/editor/dialogs/dialogs_fixture.h"
#include "tests/support/game_wad.h"
#include "wad/lump_name.h"

namespace {

constexpr int floorHeight = 10, ceilingHeight = 11, brightness = 12, trigger = 13;
constexpr int floorList = 14, ceilingList = 15, typeList = 16;
constexpr int floorFrame = 400, ceilingFrame = 401;

// Colour i of the test palette.
COLORREF paletteColour(int i) {
    return RGB(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2));
}

Sector sector(int16_t floor, int16_t ceiling, const char* floorFlat, const char* ceilingFlat, int16_t light,
              int16_t special, int16_t tag) {
    Sector s{};
    s.floorHeight = floor;
    s.ceilingHeight = ceiling;
    setLumpName(s.floorFlat, floorFlat);
    setLumpName(s.ceilingFlat, ceilingFlat);
    s.lightLevel = light;
    s.special = special;
    s.tag = tag;
    return s;
}

// The game's flats, in directory order:
//   F_START  FLOOR0_1 (pattern 0)  F1_START  CEIL3_5 (pattern 50)  CEIL1_1 (pattern 9)
//   F1_END  F2_START  F2FLAT  F2_END  FLAT5 (100 bytes of colour 7)  F_END  NOTFLAT
//   F_START  LASTFLAT (pattern 77, its last 1000 bytes cut off by the end of the file)
// The directory comes before the data, so LASTFLAT's data ends the file.
class SectorEditorTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        WadBuilder game = gameWad();
        game.directoryPlace(WadBuilder::DirectoryPlace::beforeData)
            .marker("F_START")
            .lump("FLOOR0_1", patternFlat(0))
            .marker("F1_START")
            .lump("CEIL3_5", patternFlat(50))
            .lump("CEIL1_1", patternFlat(9))
            .marker("F1_END")
            .marker("F2_START")
            .lump("F2FLAT", patternFlat(1))
            .marker("F2_END")
            .lump("FLAT5", std::vector<uint8_t>(100, 7))
            .marker("F_END")
            .lump("NOTFLAT", patternFlat(2))
            .marker("F_START")
            .lump("LASTFLAT", patternFlat(77));
        startWith(game, "[SPECIAL]\n0,Normal\n9,Secret\n-1,odd\n");
        // The flats are listed from the directory; LASTFLAT is read later.
        std::filesystem::resize_file(gameWadFile(), std::filesystem::file_size(gameWadFile()) - 1000);
        LevelRecords records;
        records.sectors = {sector(0, 128, "FLOOR0_1", "CEIL1_1", 160, 9, 3), sector(-8, 72, "FL", "CEIL", 300, 5, 0),
                           sector(0, 0, "", "nope", 0, -1, 0), sector(0, 0, "LASTFLAT", "flat5", 0, 0, 0)};
        useLevel(records);
    }
    HWND editor() const { return sectorEditorWindow; }
    Sector& record(int i) { return *level.sectors->at(i); }
    void showSector(int16_t index) {
        currentSector = index;
        refresh(editor());
    }
    // The preview's pixels as palette indexes of the test palette; -1 for a
    // colour that is not one, -2 for the cleared grey.
    std::vector<int> preview(int frameId) {
        const HWND frame = GetDlgItem(editor(), frameId);
        const HDC dc = GetDC(frame);
        std::vector<int> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const COLORREF c = GetPixel(dc, previewLeft + x, previewTop + y);
                const int i = GetRValue(c);
                pixels.push_back(c == paletteColour(i) ? i : c == RGB(192, 192, 192) ? -2 : -1);
            }
        ReleaseDC(frame, dc);
        return pixels;
    }
};

std::vector<int> pattern(int seed) {
    std::vector<int> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels.push_back(patternPixel(x, y, seed));
    return pixels;
}

TEST_F(SectorEditorTest, FlatsBetweenTheMarkersInBothLists) {
    const std::vector<std::string> flats{"CEIL1_1", "CEIL3_5", "FLAT5", "FLOOR0_1", "LASTFLAT"};
    EXPECT_EQ(listTexts(editor(), floorList), flats);
    EXPECT_EQ(listTexts(editor(), ceilingList), flats);
    // Before any sector is current: no flat chosen, the first special shown.
    EXPECT_EQ(selectedIndex(editor(), floorList), -1);
    EXPECT_EQ(selectedIndex(editor(), ceilingList), -1);
    EXPECT_EQ(selectedText(editor(), typeList), "Normal");
}

TEST_F(SectorEditorTest, RefreshShowsTheSectorAndMatchesFlatsByPrefix) {
    struct Case {
        int16_t current;
        std::vector<std::string> fields;  // floor, ceiling, brightness, trigger
        const char *floorFlat, *ceilingFlat, *special;
    };
    const Case cases[] = {
        {0, {"0", "128", "160", "3"}, "FLOOR0_1", "CEIL1_1", "Secret"},
        // A prefix: the search starts at the second entry and ends at the first.
        {1, {"-8", "72", "300", "0"}, "FLAT5", "CEIL3_5", "(none)"},
        // An empty name selects nothing; so does a name no flat begins with.
        {2, {"0", "0", "0", "0"}, "(none)", "(none)", "odd"},
        {3, {"0", "0", "0", "0"}, "LASTFLAT", "FLAT5", "Normal"},
        // No current sector: the controls stay.
        {-1, {"0", "0", "0", "0"}, "LASTFLAT", "FLAT5", "Normal"},
        {4, {"0", "0", "0", "0"}, "LASTFLAT", "FLAT5", "Normal"},
    };
    for (const Case& c : cases) {
        showSector(c.current);
        EXPECT_EQ((std::vector<std::string>{itemText(editor(), floorHeight), itemText(editor(), ceilingHeight),
                                            itemText(editor(), brightness), itemText(editor(), trigger)}),
                  c.fields)
            << c.current;
        EXPECT_EQ(selectedText(editor(), floorList), c.floorFlat) << c.current;
        EXPECT_EQ(selectedText(editor(), ceilingList), c.ceilingFlat) << c.current;
        EXPECT_EQ(selectedText(editor(), typeList), c.special) << c.current;
    }
    // The records keep their own names and numbers.
    EXPECT_EQ(lumpNameString(record(1).floorFlat), "FL");
    EXPECT_EQ(lumpNameString(record(2).ceilingFlat), "nope");
    EXPECT_EQ(record(1).special, 5);
    EXPECT_EQ(record(1).lightLevel, 300);
}

TEST_F(SectorEditorTest, PreviewsShowTheFlatsThroughThePalette) {
    showSector(0);
    EXPECT_EQ(preview(floorFrame), pattern(0));
    EXPECT_EQ(preview(ceilingFrame), pattern(9));
    // A short lump, and one cut off by the end of the file: zeros after their bytes.
    showSector(3);
    std::vector<int> flat5(4096, 0), last = pattern(77);
    std::fill(flat5.begin(), flat5.begin() + 100, 7);
    std::fill(last.end() - 1000, last.end(), 0);
    EXPECT_EQ(preview(ceilingFrame), flat5);
    EXPECT_EQ(preview(floorFrame), last);
    // No selection: the area is cleared.
    showSector(2);
    EXPECT_EQ(preview(floorFrame), std::vector<int>(4096, -2));
    EXPECT_EQ(preview(ceilingFrame), std::vector<int>(4096, -2));
    // A refresh without a current sector still draws the lists' flats.
    choose(editor(), floorList, 3);  // ignored: no sector, but the list shows it
    currentSector = -1;
    SendDlgItemMessage(editor(), floorList, CB_SETCURSEL, 1, 0);
    refresh(editor());
    EXPECT_EQ(preview(floorFrame), pattern(50));
}

TEST_F(SectorEditorTest, NoGameWadDrawsNothing) {
    showSector(0);
    std::filesystem::remove(gameWadFile());
    showSector(3);
    EXPECT_EQ(selectedText(editor(), floorList), "LASTFLAT");
    EXPECT_EQ(preview(floorFrame), pattern(0)) << "the last preview stays";
    EXPECT_EQ(preview(ceilingFrame), pattern(9));
}

TEST_F(SectorEditorTest, CommandsChangeTheRecordAtOnce) {
    showSector(0);
    struct Case {
        const char* action;
        std::function<void()> act;
        Sector after;
    };
    const Case cases[] = {
        {"brightness 300", [&] { typeText(editor(), brightness, "300"); },
         sector(0, 128, "FLOOR0_1", "CEIL1_1", 300, 9, 3)},
        {"floor -16", [&] { typeText(editor(), floorHeight, "-16"); },
         sector(-16, 128, "FLOOR0_1", "CEIL1_1", 300, 9, 3)},
        {"ceiling letters", [&] { typeText(editor(), ceilingHeight, "x"); },
         sector(-16, 0, "FLOOR0_1", "CEIL1_1", 300, 9, 3)},
        {"trigger -", [&] { typeText(editor(), trigger, "-"); }, sector(-16, 0, "FLOOR0_1", "CEIL1_1", 300, 9, 0)},
        {"trigger 12", [&] { typeText(editor(), trigger, "12"); }, sector(-16, 0, "FLOOR0_1", "CEIL1_1", 300, 9, 12)},
        {"floor flat CEIL3_5", [&] { choose(editor(), floorList, 1); },
         sector(-16, 0, "CEIL3_5", "CEIL1_1", 300, 9, 12)},
        {"ceiling flat LASTFLAT", [&] { choose(editor(), ceilingList, 4); },
         sector(-16, 0, "CEIL3_5", "LASTFLAT", 300, 9, 12)},
        {"special odd", [&] { choose(editor(), typeList, 1); }, sector(-16, 0, "CEIL3_5", "LASTFLAT", 300, -1, 12)},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(encodeRecords(std::vector<Sector>{record(0)}), encodeRecords(std::vector<Sector>{c.after}))
            << c.action;
        EXPECT_EQ(lumpNameString(record(1).floorFlat), "FL");
    }
    // Each flat choice drew both previews.
    std::vector<int> last = pattern(77);
    std::fill(last.end() - 1000, last.end(), 0);
    EXPECT_EQ(preview(floorFrame), pattern(50));
    EXPECT_EQ(preview(ceilingFrame), last);
}

TEST_F(SectorEditorTest, NoCurrentSectorIgnoresEveryCommand) {
    const std::vector<uint8_t> before = encodeRecords(std::vector<Sector>{record(0), record(1)});
    for (const int16_t current : {int16_t{-1}, int16_t{4}}) {
        currentSector = current;
        typeText(editor(), brightness, "1");
        choose(editor(), floorList, 2);
        choose(editor(), typeList, 2);
    }
    EXPECT_EQ(encodeRecords(std::vector<Sector>{record(0), record(1)}), before);
}

}  // namespace

namespace {

void runPendingMessages() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

TEST_F(SectorEditorTest, PreviewsSurviveShowingTheWindow) {
    showSector(0);  // drawn while hidden
    ShowWindow(editor(), SW_SHOW);
    runPendingMessages();
    EXPECT_EQ(preview(floorFrame), pattern(0));
    EXPECT_EQ(preview(ceilingFrame), pattern(9));
}

}  // namespace
