/*
 * Writes small WAD files to a temporary folder, loads them with loadLevel and checks the global
 * level, current indexes and view that result; newLevel and writePwad are tested through the same
 * globals. With one level marker or none the whole directory is loaded without asking the chooser;
 * with several, the chooser's answer selects the slice. A refused load returns a message, whereas
 * a cancelled choice gives neither a level nor a message. Because the tests share these globals,
 * the fixture resets the level and the lump memory settings after each test.
 */
#include "editor/level/load_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "editor/level/level.h"
#include "editor/level/write_pwad.h"
#include "editor/state/view_state.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

// A chooser that must not be asked.
std::optional<std::string> noChooser(const std::vector<std::string>&) {
    // ADD_FAILURE marks the test as failed but lets the function go on; a fatal FAIL() would not
    // compile in a function that returns a value.
    ADD_FAILURE() << "the level chooser was asked";
    return std::nullopt;
}

LevelChooser choose(const std::string& name, std::vector<std::string>* offered = nullptr) {
    // The capture by value copies the name, so the chooser may outlive the argument it was made
    // from. Of offered just the pointer is copied, so that vector must still exist when the
    // chooser is called.
    return [=](const std::vector<std::string>& names) -> std::optional<std::string> {
        if (offered) *offered = names;
        return name;
    };
}

std::vector<std::string> lumpNames() {
    std::vector<std::string> names;
    // Directory indexes count from the start of the file, so the level's lump i is found at
    // firstEntry + i.
    for (int i = 0; i < level.lumpTotal(); ++i)
        names.push_back(lumpNameString(level.directory[static_cast<size_t>(level.firstEntry + i)].name));
    return names;
}

std::vector<uint8_t> bytesOf(int lump) {
    const std::span<const uint8_t> bytes = level.lumps[static_cast<size_t>(lump)]->bytes();
    // Copied into a vector because std::span has no operator== for EXPECT_EQ to use.
    return {bytes.begin(), bytes.end()};
}

// Leaves the directory out on purpose: a cancelled choice keeps the directory that was read, while
// a refused level clears it, so the tests check that part themselves.
void expectEmptyLevel() {
    EXPECT_EQ(level.lumpTotal(), 0);
    EXPECT_EQ(level.things, nullptr);
    EXPECT_EQ(level.vertexes, nullptr);
    EXPECT_EQ(level.linedefs, nullptr);
    EXPECT_EQ(level.sidedefs, nullptr);
    EXPECT_EQ(level.sectors, nullptr);
    EXPECT_EQ(currentThing, -1);
    EXPECT_EQ(currentVertex, -1);
    EXPECT_EQ(currentLinedef, -1);
    EXPECT_EQ(currentSector, -1);
}

class LoadLevelTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when a failed ASSERT ended the test early, so the globals are
    // reset for the next test in that case too.
    void TearDown() override {
        resetLevel();
        resetLumpMemorySeam();
    }
    std::string write(const WadBuilder& wad) {
        // Each call writes to the same name, so a second file replaces the first; load one before
        // writing the next.
        const std::string path = dir.file("in.wad");
        wad.writeTo(path);
        return path;
    }
    TempDir dir;
};

// Records whose indexes point nowhere: files are not validated.
LevelRecords brokenRecords() {
    // The linedef ends at vertex 30000 of two and uses sidedef 500 of one, and the sidedef faces
    // sector 40 although there are no sectors. Loading has to keep these numbers unchanged.
    LevelRecords r;
    r.things = {{10, 20, 90, 3004, 7}, {-10, -20, 0, 1, 7}};
    r.vertexes = {{-1000, -500}, {3000, 1500}};
    r.linedefs = {{0, 30000, 1, 0, 0, 500, -1}};
    r.sidedefs = {{0, 0, "-", "-", "BRICK1", 40}};
    return r;
}

TEST_F(LoadLevelTest, OneLevelFileLoadsEveryEntryAsItIs) {
    WadBuilder wad;
    wad.lump("TEXTURE1", {1, 2, 3});
    addLevel(wad, "MAP07", brokenRecords());
    wad.lump("DEHACKED", {9});
    // Filled beforehand so that the check for an empty list below proves that loading clears it.
    highlightList = {1, 2};
    const LoadResult r = loadLevel(write(wad), noChooser);
    EXPECT_TRUE(r.loaded);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(lumpNames(),
              (std::vector<std::string>{"TEXTURE1", "MAP07", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                        "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP", "DEHACKED"}));
    EXPECT_EQ(bytesOf(0), (std::vector<uint8_t>{1, 2, 3}));
    // TEXTURE1 and the marker take lumps 0 and 1, which puts THINGS at 2 and SECTORS at 9. The
    // typed pointers refer to the same objects that the lump list owns, so an edit through one
    // shows in the other.
    EXPECT_EQ(level.things, level.lumps[2].get());
    EXPECT_EQ(level.sectors, level.lumps[9].get());
    ASSERT_EQ(level.linedefs->count(), 1);
    EXPECT_EQ(level.linedefs->at(0)->endVertex, 30000);
    EXPECT_EQ(level.linedefs->at(0)->rightSidedef, 500);
    EXPECT_EQ(level.sidedefs->at(0)->sector, 40);
    EXPECT_EQ(level.things->at(0)->type, 3004);
    // Current indexes: 0 for each kind with records, -1 for the empty sectors.
    EXPECT_EQ(currentThing, 0);
    EXPECT_EQ(currentVertex, 0);
    EXPECT_EQ(currentLinedef, 0);
    EXPECT_EQ(currentSector, -1);
    EXPECT_TRUE(highlightList.empty());
    // The bounding box (-1000, -500)..(3000, 1500) is centred on pixel (400, 300).
    EXPECT_EQ(viewScale, 8);
    // The centre of the box is map point (1000, 500) and a pixel spans 8 map units, so the offsets
    // are 400 * 8 - 1000 = 2200 and -(300 * 8) - 500 = -2900. The signs differ because map y grows
    // upwards and pixel y downwards.
    EXPECT_EQ(viewOffsetX, 2200);
    EXPECT_EQ(viewOffsetY, -2900);
    EXPECT_EQ(mapToPixel(1000, 500), (Point16{400, 300}));
}

TEST_F(LoadLevelTest, FileWithoutMarkersLoadsWholeDirectoryAndEditsTheLaterDuplicate) {
    LevelRecords two;
    two.things = {{1, 1, 0, 1, 7}, {2, 2, 0, 1, 7}};
    WadBuilder wad;
    addLevel(wad, "E1M1", two);
    wad.lump("THINGS", {});                                                     // a second, empty THINGS
    for (int i = 0; i < 60; ++i) wad.lump("STUFF", {static_cast<uint8_t>(i)});  // far more than 50 entries
    const LoadResult r = loadLevel(write(wad), noChooser);
    EXPECT_TRUE(r.loaded);
    // 11 entries of E1M1, the second THINGS at index 11, and 60 of STUFF make 72. The last has
    // index 71 and holds the byte 59.
    EXPECT_EQ(level.lumpTotal(), 72);
    EXPECT_EQ(level.things, level.lumps[11].get());
    EXPECT_EQ(level.things->count(), 0);
    EXPECT_EQ(currentThing, -1);  // decided by the thing array that is edited
    EXPECT_EQ(bytesOf(71), (std::vector<uint8_t>{59}));
}

TEST_F(LoadLevelTest, ChooserPicksOneLevelOfSeveral) {
    LevelRecords one;
    one.vertexes = {{0, 0}, {64, 64}};
    WadBuilder wad;
    addLevel(wad, "MAP01", {});
    addLevel(wad, "MAP02", one);
    wad.lump("ENDOOM", {1});
    std::vector<std::string> offered;
    const LoadResult r = loadLevel(write(wad), choose("MAP02", &offered));
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(offered, (std::vector<std::string>{"MAP01", "MAP02"}));
    // MAP01 fills entries 0 to 10, so MAP02 starts at 11. ENDOOM at 22 belongs to it as a short
    // tail, which puts the end, one past the last entry, at 23.
    EXPECT_EQ(level.firstEntry, 11);
    EXPECT_EQ(level.endEntry, 23);
    EXPECT_EQ(lumpNames().front(), "MAP02");
    EXPECT_EQ(lumpNames().back(), "ENDOOM");
    EXPECT_EQ(level.vertexes->count(), 2);
}

TEST_F(LoadLevelTest, CancelledChooserLeavesTheDirectoryAndNoLevel) {
    WadBuilder wad;
    addLevel(wad, "MAP01", brokenRecords());
    addLevel(wad, "MAP02", {});
    const std::string path = write(wad);
    // A level and a file name are in place before the load, so the checks show that cancelling
    // drops both instead of returning to the earlier level. newLevel returns a message on failure,
    // hence ASSERT_FALSE for success.
    ASSERT_FALSE(newLevel());
    currentFileName = "old.wad";
    const LoadResult r = loadLevel(path, [](const std::vector<std::string>&) { return std::nullopt; });
    EXPECT_FALSE(r.loaded);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(level.directory.size(), 22u);
    EXPECT_EQ(level.header.lumpCount, 22);
    EXPECT_TRUE(currentFileName.empty());
    expectEmptyLevel();
}

TEST_F(LoadLevelTest, ViewPlacement) {
    struct Case {
        const char* what;
        bool hasVertexes;
        std::vector<Vertex> vertexes;
        int16_t offsetX, offsetY;
    };
    // The offsets follow from placing the centre at pixel (400, 300) at scale 8: for (100, -40)
    // they are 3200 - 100 = 3100 and -2400 + 40 = -2360. A missing lump and an empty one differ:
    // without vertexes to look at, only the empty lump still moves the view.
    const Case cases[] = {
        {"no VERTEXES lump keeps the reset view", false, {}, 0, 0},
        {"an empty VERTEXES lump centres map point (0, 0)", true, {}, 3200, -2400},
        {"one vertex is centred", true, {{100, -40}}, 3100, -2360},
    };
    for (const Case& c : cases) {
        WadBuilder wad;
        wad.marker("MAP01").lump("THINGS", {});
        if (c.hasVertexes) wad.lump("VERTEXES", encodeRecords(c.vertexes));
        // A value other than 8, so the check below fails if loading leaves the scale alone.
        viewScale = 3;
        ASSERT_TRUE(loadLevel(write(wad), noChooser).loaded) << c.what;
        EXPECT_EQ(viewScale, 8) << c.what;
        EXPECT_EQ(viewOffsetX, c.offsetX) << c.what;
        EXPECT_EQ(viewOffsetY, c.offsetY) << c.what;
    }
}

TEST_F(LoadLevelTest, RecordCountIsSizeDividedByRecordSize) {
    std::vector<uint8_t> things = encodeRecords(std::vector<Thing>{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    things.insert(things.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE});  // 25 bytes
    WadBuilder wad;
    wad.marker("MAP01").lump("THINGS", things);
    ASSERT_TRUE(loadLevel(write(wad), noChooser).loaded);
    // A thing takes 10 bytes, so 25 bytes give 25 / 10 = 2 records and the 5 left over are
    // dropped. The spare room of 200 is counted from the whole records.
    ASSERT_EQ(level.things->count(), 2);
    EXPECT_EQ(level.things->at(1)->flags, 10);
    EXPECT_EQ(level.things->spare(), 200);
}

TEST_F(LoadLevelTest, LevelThatCannotBeHeldIsRefusedAndLeftEmpty) {
    struct Case {
        const char* what;
        WadBuilder wad;
        int64_t memoryLimit;
        std::string message;
    };
    LevelRecords some;
    // One thing plus room for 200 more comes to 201 * 10 = 2010 bytes, just over the limit of 2000
    // in the first case.
    some.things = {{1, 1, 0, 1, 7}};
    some.sectors = std::vector<Sector>(10);
    WadBuilder small;
    addLevel(small, "MAP01", some);
    WadBuilder huge;
    // A linedef takes 14 bytes, so this lump holds 32768 records, one more than the highest count
    // allowed.
    huge.marker("MAP01").lump("LINEDEFS", std::vector<uint8_t>(32768 * 14));
    const Case cases[] = {
        {"a record array's memory", small, 2000, "There is not enough memory to hold this level, so no level is open."},
        {"a raw lump's memory", WadBuilder(small).lump("BIG", std::vector<uint8_t>(10000)), 9999,
         "There is not enough memory to hold this level, so no level is open."},
        {"more records than 16-bit indexes reach", huge, -1,
         "The LINEDEFS lump holds more than 32767 records, more than the editor can index, "
         "so no level is open."},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.wad);
        // Set anew for each case, after the file is written, so the limit of the case before does
        // not carry over into this load.
        lumpMemoryLimit = c.memoryLimit;
        const LoadResult r = loadLevel(path, noChooser);
        EXPECT_FALSE(r.loaded) << c.what;
        EXPECT_EQ(r.message.value_or(""), c.message) << c.what;
        EXPECT_TRUE(level.directory.empty()) << c.what;
        expectEmptyLevel();
    }
}

TEST_F(LoadLevelTest, MissingFileIsReported) {
    const std::string path = dir.file("missing.wad");
    const LoadResult r = loadLevel(path, noChooser);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.message.value_or(""), "I was unable to open the file " + path + ".");
    expectEmptyLevel();
}

TEST_F(LoadLevelTest, NewLevelHasTheElevenEmptyLumps) {
    WadBuilder wad;
    addLevel(wad, "MAP05", brokenRecords());
    ASSERT_TRUE(loadLevel(write(wad), noChooser).loaded);  // New after Open starts from nothing
    currentFileName = "x.wad";
    // The view differs from that of a loaded level with an empty VERTEXES lump: a new level keeps
    // the reset view and is not centred.
    ASSERT_FALSE(newLevel());
    EXPECT_EQ(std::memcmp(level.header.magic, "PWAD", 4), 0);
    EXPECT_EQ(level.header.lumpCount, 11);
    EXPECT_EQ(lumpNames(), (std::vector<std::string>{"MAP01", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                                     "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"}));
    // Lump 0 is the MAP01 marker, so the indexes here are one higher than the places in the list
    // of ten level lumps.
    EXPECT_EQ(level.things, level.lumps[1].get());
    EXPECT_EQ(level.linedefs, level.lumps[2].get());
    EXPECT_EQ(level.sidedefs, level.lumps[3].get());
    EXPECT_EQ(level.vertexes, level.lumps[4].get());
    EXPECT_EQ(level.sectors, level.lumps[8].get());
    for (int16_t spare : {level.things->spare(), level.linedefs->spare(), level.sidedefs->spare(),
                          level.vertexes->spare(), level.sectors->spare()})
        EXPECT_EQ(spare, 200);
    for (const LumpEntry& e : level.directory) {
        EXPECT_EQ(e.offset, 0);
        EXPECT_EQ(e.size, 0);
    }
    EXPECT_TRUE(currentFileName.empty());
    EXPECT_EQ(viewOffsetX, 0);  // the reset view: (0, 0) at the top-left pixel
    EXPECT_EQ(viewOffsetY, 0);
    EXPECT_EQ(currentThing, -1);
    EXPECT_EQ(currentVertex, -1);
}

TEST_F(LoadLevelTest, NewLevelWithoutMemoryIsRefused) {
    lumpMemoryLimit = 1000;  // less than room for 200 things
    EXPECT_EQ(newLevel().value_or(""), "There is not enough memory to hold this level, so no level is open.");
    expectEmptyLevel();
}

// A file whose directory entries all claim the whole file, from offset 0.
std::vector<uint8_t> everyEntryClaimsTheFile(size_t size, const std::vector<const char*>& names) {
    std::vector<uint8_t> file(size);
    // The directory starts at byte 16 and runs to the end of the file: 131072 bytes give (131072 -
    // 16) / 16 = 8191 entries. The size must be at least 16, or the unsigned subtraction wraps
    // round, and names must not be empty, or the modulo below divides by zero.
    const size_t count = (size - 16) / lumpEntrySize;
    encodeWadHeader({{'P', 'W', 'A', 'D'}, static_cast<int32_t>(count), 16}, file.data());
    for (size_t i = 0; i < count; ++i) {
        LumpEntry e{0, static_cast<int32_t>(size), {}};
        setLumpName(e.name, names[i % names.size()]);
        encodeLumpEntry(e, file.data() + 16 + i * lumpEntrySize);
    }
    return file;
}

// The bytes the level's lumps hold in memory: the union of their byte ranges
// (lumps sharing bytes count them once) and the record arrays' room.
size_t lumpMemory() {
    std::vector<std::pair<const uint8_t*, const uint8_t*>> ranges;
    size_t records = 0;
    for (const auto& lump : level.lumps) {
        const std::span<const uint8_t> b = lump->bytes();
        if (!b.empty()) ranges.emplace_back(b.data(), b.data() + b.size());
    }
    if (level.things)
        records += level.things->records().size_bytes() + static_cast<size_t>(level.things->spare()) * sizeof(Thing);
    if (level.vertexes)
        records +=
            level.vertexes->records().size_bytes() + static_cast<size_t>(level.vertexes->spare()) * sizeof(Vertex);
    // Sorted by start, the ranges can be merged in one pass: reached is the furthest end so far,
    // and a range adds just the part beyond it. Ranges 0-10, 5-12 and 6-8 add 10, 2 and 0 bytes,
    // 12 in all.
    std::sort(ranges.begin(), ranges.end());
    size_t total = 0;
    const uint8_t* reached = nullptr;
    for (const auto& [begin, end] : ranges) {
        const uint8_t* from = std::max(begin, reached);
        if (end > from) total += static_cast<size_t>(end - from);
        // The maximum matters when a range lies inside an earlier one: taking its end as it is
        // would move reached back and count bytes twice.
        reached = std::max(reached, end);
    }
    return total + records;
}

// Memory for a file's lumps stays a small multiple of the file's size
// however its directory overlaps them, and such a file opens as fast as any.
TEST_F(LoadLevelTest, OverlappingLumpsAreHeldOnceAndOpenFast) {
    // None of the names begins with MAP, so all entries are loaded. The larger file uses THINGS2,
    // which is no record lump: as THINGS, its 1048576 bytes would be 104857 records, too many to
    // index.
    const struct {
        size_t size;
        std::vector<const char*> names;
    } cases[] = {
        {128 * 1024, {"STUFF", "THINGS", "SIDEDEFS", "OTHER"}},
        {1024 * 1024, {"STUFF", "THINGS2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        writeFileBytes(dir.file("crafted.wad"), everyEntryClaimsTheFile(c.size, c.names));
        const auto start = std::chrono::steady_clock::now();
        const LoadResult r = loadLevel(dir.file("crafted.wad"), noChooser);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(r.loaded) << r.message.value_or("");
        EXPECT_EQ(static_cast<size_t>(level.lumpTotal()), (c.size - 16) / lumpEntrySize);
        EXPECT_EQ(bytesOf(0).size(), c.size);  // every lump as long as the file
        // Separate copies would need 8191 * 131072 bytes, about 1 GiB, for the smaller file alone;
        // the bound is 1.5 MiB there and 5 MiB for the larger one.
        EXPECT_LT(lumpMemory(), 4 * c.size + (1 << 20));
        EXPECT_LT(ms, 500);
        std::printf("%zu-byte file, %d lumps: %zu bytes of lumps, %lld ms\n", c.size, level.lumpTotal(), lumpMemory(),
                    static_cast<long long>(ms));
    }
}

// Such a file's level would save as 12,287 copies of the file, 2,415,919,100 bytes: past
// what a WAD's 32-bit offsets address, so the save is refused before a byte
// is written, at the real limit.
TEST_F(LoadLevelTest, LevelThatWouldSavePastTwoGibIsRefused) {
    // (196608 - 16) / 16 = 12287 entries. Their data comes to 12287 * 196608 = 2415722496 bytes;
    // the 12-byte header and 12287 directory entries of 16 bytes bring it to 2415919100.
    writeFileBytes(dir.file("crafted.wad"), everyEntryClaimsTheFile(196608, {"STUFF"}));
    ASSERT_TRUE(loadLevel(dir.file("crafted.wad"), noChooser).loaded);
    const std::string out = dir.file("out.wad");
    // Three known bytes in the target make it visible if a refused save truncates or replaces the
    // file.
    writeFileBytes(out, {1, 2, 3});
    EXPECT_EQ(writePwad(out).value_or(""), "The level would make " + out +
                                               " 2415919100 bytes long, more than the 2147483647 bytes a WAD file "
                                               "can address. Nothing was written; the file on disk is as it was "
                                               "before.");
    EXPECT_EQ(readFileBytes(out), (std::vector<uint8_t>{1, 2, 3}));
}

// Of two lumps of one record type the later is edited; the earlier is kept
// as bytes and saved as a record array would be: whole records only, and
// placed at the current position even when empty.
TEST_F(LoadLevelTest, EarlierDuplicateRecordLumpIsSavedAsBefore) {
    WadBuilder wad;
    std::vector<uint8_t> things(25);  // two things and 5 stray bytes
    for (size_t i = 0; i < things.size(); ++i) things[i] = static_cast<uint8_t>(i + 1);
    wad.marker("E1M1").lump("THINGS", things).lump("VERTEXES", {}).lump("THINGS", {}).lump("VERTEXES", {1, 0, 2, 0});
    ASSERT_TRUE(loadLevel(write(wad), noChooser).loaded);
    // Lumps 1 and 2 are the earlier THINGS and VERTEXES; the pointers must skip them for 3 and 4,
    // even though the later THINGS is empty.
    EXPECT_EQ(level.things, level.lumps[3].get());
    EXPECT_EQ(level.vertexes, level.lumps[4].get());
    ASSERT_FALSE(writePwad(dir.file("out.wad")));
    WadFile saved;
    ASSERT_TRUE(saved.open(dir.file("out.wad")));
    const std::vector<LumpEntry> entries = saved.readDirectory(saved.readHeader());
    ASSERT_EQ(entries.size(), 5u);
    // The marker (entry 0) keeps what it had.
    const int32_t placed[][2] = {{0, 0}, {12, 20}, {32, 0}, {32, 0}, {32, 4}};
    // Row 0 of the table is a filler and is not compared. Data begins at 12, behind the header;
    // the 20 bytes of whole things end at 32, where both empty lumps and the last VERTEXES are
    // placed, since an empty lump does not advance the position.
    for (size_t i = 1; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].offset, placed[i][0]) << i;
        EXPECT_EQ(entries[i].size, placed[i][1]) << i;
    }
    EXPECT_EQ(saved.readLump(entries[1]), std::vector<uint8_t>(things.begin(), things.begin() + 20));
}

}  // namespace
