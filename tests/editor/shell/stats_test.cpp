/*
 * Drives the WAD statistics box and the About box through their menu commands and checks the texts
 * shown and the effect on the level's marker name. Each test queues a function that answers the
 * dialog and then sends the command, which opens the box and runs that function. Ok turns the
 * typed number into a new marker name in the level's directory in memory, while closing or Escape
 * leaves it alone. Only a later Save As carries the new name into a file.
 */
#include <cstring>

#include "base/byte_order.h"
#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/stats_boxes.h"
#include "tests/editor/shell/editor_fixture.h"

namespace {

class StatsTest : public EditorTest {
protected:
    // The base fixture must be ready before the editor starts; every test here begins with a
    // running editor.
    void SetUp() override {
        EditorTest::SetUp();
        start();
    }
    // Opens a one-level file whose marker is MAP07 and whose name field
    // holds "XY" behind its NUL: 2 things, 3 vertexes, 1 linedef, 2 sidedefs,
    // 1 sector.
    void openMap07() {
        WadBuilder wad;
        LevelRecords records;
        records.things.assign(2, Thing{});
        records.vertexes.assign(3, Vertex{});
        records.linedefs.assign(1, Linedef{});
        records.sidedefs.assign(2, Sidedef{});
        records.sectors.assign(1, Sector{});
        addLevel(wad, "MAP07", records);
        wad.writeTo(home.file("map07.wad"));
        fileAnswers.push_back(home.file("map07.wad"));
        command(cmOpen);
        // MAP07 and its NUL fill bytes 0 to 5, so this sets the last two bytes of the field. It is
        // done after opening and changes only the directory in memory.
        std::memcpy(marker() + 6, "XY", 2);
    }
    // Points into the level's directory, so it is fetched anew for each use and not kept across a
    // command that may replace the directory.
    char* marker() { return level.directory[static_cast<size_t>(level.firstEntry)].name; }
    // Takes all 8 bytes, including the NUL and what follows it.
    std::string markerBytes() { return std::string(marker(), 8); }

    // Runs the statistics box; `act` answers it.
    void runStatistics(std::function<void(HWND)> act) {
        answerNextDialog(std::move(act));
        command(cmWadStatistics);
    }
};

TEST_F(StatsTest, WithoutALevel) {
    // The directory is not empty even without a level, since the game's own stands in it, so there
    // is an entry that a wrong rename could damage.
    const std::vector<LumpEntry> before = level.directory;
    runStatistics([](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "WAD File Statistics");
        EXPECT_EQ(itemText(dialog, idStatsFileName), "No wad file loaded.");
        SetDlgItemText(dialog, idStatsLevelNumber, "3");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(level.directory.size(), before.size());
    EXPECT_EQ(std::memcmp(level.directory[0].name, before[0].name, 8), 0) << "Ok changes nothing";
}

TEST_F(StatsTest, ShowsTheLevel) {
    openMap07();
    currentFileName = "C:\\MAPS\\MINE.WAD";
    runStatistics([](HWND dialog) {
        EXPECT_EQ(itemText(dialog, idStatsFileName), "C:\\MAPS\\MINE.WAD");
        EXPECT_EQ(itemText(dialog, idStatsLevelNumber), "7");
        const char* const counts[5] = {"2", "3", "1", "2", "1"};
        // Relies on the five count fields having consecutive identifiers, in the order things,
        // vertexes, linedefs, sidedefs, sectors.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(itemText(dialog, idStatsThings + i), counts[i]) << i;
        SendMessage(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(markerBytes(), std::string("MAP07\0XY", 8)) << "closing leaves the name";
}

// The number names the marker "MAP%02u"; the field's bytes after the NUL
// keep their values.
TEST_F(StatsTest, LevelNumberRenamesTheMarker) {
    struct Case {
        const char* typed;
        const char* name;  // 8 bytes
    };
    // "100" gives six characters and a NUL, so X is overwritten and Y stays; "65535" fills the
    // field and leaves no room for a NUL. Text that is not a number, an empty field and 65536, one
    // past the 16-bit range, all count as 0.
    const Case cases[] = {
        {"12", "MAP12\0XY"}, {"5", "MAP05\0XY"},     {"100", "MAP100\0Y"}, {"65535", "MAP65535"},
        {"ab", "MAP00\0XY"}, {"65536", "MAP00\0XY"}, {"", "MAP00\0XY"},
    };
    openMap07();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Restores the whole field, because a longer name from an earlier case would have
        // overwritten the bytes after the NUL.
        std::memcpy(marker(), "MAP07\0XY", 8);
        runStatistics([&](HWND dialog) {
            SetDlgItemText(dialog, idStatsLevelNumber, c.typed);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(markerBytes(), std::string(c.name, 8));
    }
}

TEST_F(StatsTest, EscapeCancels) {
    openMap07();
    runStatistics([](HWND dialog) {
        SetDlgItemText(dialog, idStatsLevelNumber, "9");
        // Posted to the focused control, so that the key passes through the dialog's message loop,
        // which turns Escape into a cancel.
        PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(markerBytes(), std::string("MAP07\0XY", 8));
}

// The new name is saved with the level's directory.
TEST_F(StatsTest, RenamedMarkerIsSaved) {
    openMap07();
    runStatistics([](HWND dialog) {
        SetDlgItemText(dialog, idStatsLevelNumber, "31");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    fileAnswers.push_back(home.file("saved.wad"));
    command(cmSaveAs);
    const std::vector<uint8_t> saved = readFileBytes(home.file("saved.wad"));
    // Bytes 8 to 11 of a WAD header hold the directory's offset. In a directory entry the name
    // follows two 4-byte numbers, hence the + 8 below.
    const int32_t directory = readInt32(saved.data() + 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data()) + directory + 8, 8), std::string("MAP31\0XY", 8));
}

TEST_F(StatsTest, AboutBox) {
    answerNextDialog([](HWND dialog) {
        EXPECT_EQ(windowText(dialog), "About...");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    command(cmAboutBox);
}

}  // namespace
