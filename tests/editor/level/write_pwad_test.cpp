/*
 * Saves levels with writePwad into a temporary folder and compares the results with file images
 * spelled out in the tests. A test first fills the global level, through newLevel or loadLevel,
 * may edit it, and then saves it. pwadBytes builds the expected image from offsets and sizes given
 * as plain numbers, so a layout error cannot hide in shared arithmetic. The later tests cover a
 * lump with a false size, a file that cannot be created and writes that break off part-way. The
 * level and the output-file seam are globals, so the fixture resets both after each test.
 */
#include "editor/level/write_pwad.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/byte_order.h"
#include "base/output_file.h"
#include "editor/level/level.h"
#include "editor/level/level_edit.h"
#include "editor/level/load_level.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

struct Entry {
    const char* name;
    int32_t offset, size;
};

// A file of header + data + directory, spelled out entry by entry.
std::vector<uint8_t> pwadBytes(int32_t directoryOffset, const std::vector<uint8_t>& data,
                               const std::vector<Entry>& entries) {
    std::vector<uint8_t> out{'P', 'W', 'A', 'D', 0, 0, 0, 0, 0, 0, 0, 0};
    // The count comes from the list, but the directory offset is the caller's own number, so a
    // wrong position in the saved file shows up as a mismatch.
    writeInt32(&out[4], static_cast<int32_t>(entries.size()));
    writeInt32(&out[8], directoryOffset);
    out.insert(out.end(), data.begin(), data.end());
    for (const Entry& e : entries) {
        // On disk an entry is 16 bytes: offset, size, then 8 bytes of name.
        uint8_t bytes[16] = {};
        writeInt32(bytes, e.offset);
        writeInt32(bytes + 4, e.size);
        setLumpName(reinterpret_cast<char*>(bytes + 8), e.name);
        out.insert(out.end(), bytes, bytes + 16);
    }
    return out;
}

// The iterator promises no order, so comparing the result with a fixed list holds just for a
// folder of at most one file.
std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    return names;
}

class WritePwadTest : public ::testing::Test {
protected:
    void TearDown() override {
        resetLevel();
        resetOutputFileSeam();
    }
    // dir must stay above out: members are initialised in the order of their declaration, and
    // out's initialiser calls dir.file().
    TempDir dir;
    const std::string out = dir.file("out.wad");
};

// 188 is a header of 12 bytes and 11 entries of 16. The record lumps are empty but still get the
// current position, 12. The node lumps, REJECT and BLOCKMAP are held raw, and an empty one keeps
// the offset in its entry, which is 0 in a new level.
TEST_F(WritePwadTest, NewLevelSavesAs188Bytes) {
    ASSERT_FALSE(newLevel());
    // writePwad returns an optional message, so an empty result, false here, means that the save
    // worked.
    ASSERT_FALSE(writePwad(out));
    EXPECT_EQ(readFileBytes(out), pwadBytes(12, {},
                                            {{"MAP01", 0, 0},
                                             {"THINGS", 12, 0},
                                             {"LINEDEFS", 12, 0},
                                             {"SIDEDEFS", 12, 0},
                                             {"VERTEXES", 12, 0},
                                             {"SEGS", 0, 0},
                                             {"SSECTORS", 0, 0},
                                             {"NODES", 0, 0},
                                             {"SECTORS", 12, 0},
                                             {"REJECT", 0, 0},
                                             {"BLOCKMAP", 0, 0}}));
    EXPECT_EQ(readFileBytes(out).size(), 188u);
}

TEST_F(WritePwadTest, NewLevelWithTwoThings) {
    ASSERT_FALSE(newLevel());
    ASSERT_EQ(addThing(-1, 64, 128), 0);
    ASSERT_EQ(addThing(0, -5, 6), 1);
    ASSERT_FALSE(writePwad(out));
    // A thing takes 10 bytes, so THINGS has size 20 and the lumps after it start at 12 + 20 = 32,
    // as does the directory.
    const std::vector<uint8_t> things = encodeRecords(std::vector<Thing>{{64, 128, 0, 1, 7}, {-5, 6, 0, 1, 7}});
    EXPECT_EQ(readFileBytes(out), pwadBytes(32, things,
                                            {{"MAP01", 0, 0},
                                             {"THINGS", 12, 20},
                                             {"LINEDEFS", 32, 0},
                                             {"SIDEDEFS", 32, 0},
                                             {"VERTEXES", 32, 0},
                                             {"SEGS", 0, 0},
                                             {"SSECTORS", 0, 0},
                                             {"NODES", 0, 0},
                                             {"SECTORS", 32, 0},
                                             {"REJECT", 0, 0},
                                             {"BLOCKMAP", 0, 0}}));
    // The level now describes the file just written.
    EXPECT_EQ(level.header.directoryOffset, 32);
    EXPECT_EQ(level.directory[1].size, 20);
}

// A game-like file: a level in the middle, its marker at a telling offset,
// node lumps with bytes, more levels and lumps around it.
TEST_F(WritePwadTest, ChosenLevelKeepsItsMarkerAndRawLumpsByteForByte) {
    // 13 bytes is a length that no even-sized record divides, so the lump has to travel as plain
    // bytes to arrive whole.
    const std::vector<uint8_t> segs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<uint8_t> blockmap{0xFF, 0, 0x80};
    LevelRecords recs;
    recs.things = {{1, 2, 90, 3004, 7}};
    recs.vertexes = {{0, 0}, {64, 0}};
    recs.linedefs = {{0, 1, 1, 0, 0, 0, -1}};
    recs.sidedefs = {{0, 0, "-", "-", "BRICK1", 0}};
    recs.sectors = {{0, 128, "FLAT5", "CEIL3_5", 255, 0, 0}};
    WadBuilder wad;
    // The lumps in front of MAP05 push its data to other offsets than in the saved file, where
    // data starts at 12. An old offset kept for a lump with bytes would therefore show.
    wad.magic("IWAD").lump("PLAYPAL", std::vector<uint8_t>(30, 7));
    addLevel(wad, "MAP04", {});
    // A marker has no data, so its offset leads nowhere; 12345 lies far beyond the end of this
    // small file and must still come back unchanged.
    wad.markerAt("MAP05", 12345)
        .lump("THINGS", encodeRecords(recs.things))
        .lump("LINEDEFS", encodeRecords(recs.linedefs))
        .lump("SIDEDEFS", encodeRecords(recs.sidedefs))
        .lump("VERTEXES", encodeRecords(recs.vertexes))
        .lump("SEGS", segs)
        .lump("SSECTORS", {})
        .lump("NODES", {})
        .lump("SECTORS", encodeRecords(recs.sectors))
        .lump("REJECT", {})
        .lump("BLOCKMAP", blockmap);
    addLevel(wad, "MAP06", {});
    const std::string in = dir.file("game.wad");
    wad.writeTo(in);
    // Three levels in the file call for a choice; the callback takes the place of the dialog and
    // names the middle one.
    ASSERT_TRUE(loadLevel(in, [](const std::vector<std::string>&) { return std::string("MAP05"); }).loaded);
    // Edits elsewhere leave the raw lumps alone.
    addVertex(5, 5);
    // This was the level's one thing, so THINGS shrinks to 0 bytes and shares offset 12 with
    // LINEDEFS, the next lump.
    deleteThing(0);
    ASSERT_FALSE(writePwad(out));

    const std::vector<uint8_t> lin = encodeRecords(recs.linedefs), sid = encodeRecords(recs.sidedefs),
                               ver = encodeRecords(std::vector<Vertex>{{0, 0}, {64, 0}, {5, 5}}),
                               sec = encodeRecords(recs.sectors);
    std::vector<uint8_t> data;
    for (const auto* part : {&lin, &sid, &ver, &segs, &sec, &blockmap})
        data.insert(data.end(), part->begin(), part->end());
    // Each start is the one before plus the size of the lump there: 12, 26, 56, 68, 81, 107, and
    // 110 for the directory. VERTEXES takes 12 bytes, 4 for each of the two old vertexes and the
    // added one.
    const int32_t l = 12, s = l + 14, v = s + 30, g = v + 12, c = g + 13, b = c + 26, end = b + 3;
    // SSECTORS, NODES and REJECT were empty in the game file: they keep the
    // offsets they had there.
    const LumpEntry* source = &level.directory[static_cast<size_t>(level.firstEntry)];
    // Indexes into source count from the level's marker, which is 0: SSECTORS is 6, NODES 7 and
    // REJECT 9.
    EXPECT_EQ(readFileBytes(out), pwadBytes(end, data,
                                            {{"MAP05", 12345, 0},
                                             {"THINGS", l, 0},
                                             {"LINEDEFS", l, 14},
                                             {"SIDEDEFS", s, 30},
                                             {"VERTEXES", v, 12},
                                             {"SEGS", g, 13},
                                             {"SSECTORS", source[6].offset, 0},
                                             {"NODES", source[7].offset, 0},
                                             {"SECTORS", c, 26},
                                             {"REJECT", source[9].offset, 0},
                                             {"BLOCKMAP", b, 3}}));
}

TEST_F(WritePwadTest, ExtraBytesOfARecordLumpAreNotWrittenBack) {
    std::vector<uint8_t> things = encodeRecords(std::vector<Thing>{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    const std::vector<uint8_t> twoThings = things;
    things.insert(things.end(), {1, 2, 3, 4, 5});  // 25 bytes: 2 things
    WadBuilder wad;
    wad.marker("MAP01").lump("THINGS", things);
    const std::string in = dir.file("in.wad");
    wad.writeTo(in);
    // There is one level in the file, so no choice is needed and no callback is given.
    ASSERT_TRUE(loadLevel(in, {}).loaded);
    ASSERT_FALSE(writePwad(out));
    // 25 bytes hold two whole records of 10; the 5 left over are dropped, so the saved size is 20.
    // Lumps the source does not have, such as LINEDEFS, are not added.
    EXPECT_EQ(readFileBytes(out), pwadBytes(32, twoThings, {{"MAP01", 12, 0}, {"THINGS", 12, 20}}));
}

WadFile openWad(const std::string& path) {
    WadFile f;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // WadFile does not allow.
    EXPECT_TRUE(f.open(path)) << path;
    return f;
}

// Entry 1 claims 2 GB in a file of 48 bytes. The lump is held as the reader
// gives it (the file's length from its offset, zeros past the end) and saved
// as held, its entry's size telling the bytes written.
TEST_F(WritePwadTest, LumpClaimingMoreThanItsFileIsSavedAsRead) {
    WadBuilder wad;
    wad.marker("MAP01").lump("NODES", {1, 2, 3, 4});
    std::vector<uint8_t> bytes = wad.build();
    // The last 16 bytes of the file are the NODES entry, and its size field starts 4 bytes in: 48
    // - 16 + 4 = 36.
    writeInt32(&bytes[bytes.size() - 16 + 4], INT32_MAX);
    const std::string in = dir.file("in.wad");
    writeFileBytes(in, bytes);
    const WadFile source = openWad(in);
    const std::vector<uint8_t> asRead = source.readLump(source.readDirectory(source.readHeader())[1]);
    // From offset 12 the file has 36 bytes left, the lump's 4 and the directory's 32; the other 12
    // of the 48 are zeros.
    ASSERT_EQ(asRead.size(), 48u);
    ASSERT_TRUE(loadLevel(in, {}).loaded);
    ASSERT_FALSE(writePwad(out));
    const WadFile saved = openWad(out);
    const std::vector<LumpEntry> entries = saved.readDirectory(saved.readHeader());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].offset, 12);
    EXPECT_EQ(entries[1].size, 48);
    EXPECT_EQ(saved.readLump(entries[1]), asRead);
    EXPECT_EQ(saved.fileSize(), 12 + 48 + 32);
}

TEST_F(WritePwadTest, FileThatCannotBeCreatedIsReported) {
    ASSERT_FALSE(newLevel());
    const std::string path = dir.file("no/such/folder/x.wad");
    // value_or turns an unexpected success into a plain text mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(writePwad(path).value_or(""),
              "I was unable to create a new file called " + path + ". The save procdure has failed.");
}

TEST_F(WritePwadTest, FailedWriteAnywhereKeepsTheOldFile) {
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    ASSERT_FALSE(newLevel());
    addThing(-1, 1, 1);
    addThing(-1, 2, 2);
    // 208 bytes in all, written once front to back: header, things, directory.
    for (int64_t failAfter : {0, 5, 12, 20, 32, 100, 207}) {
        writeFileBytes(out, old);
        resetOutputFileSeam();
        // The points fall before the first byte, inside the header, at its end, among the things,
        // at the start of the directory (32), inside it, and one byte short of the full size.
        outputFileFailAfterBytes = failAfter;
        const std::optional<std::string> message = writePwad(out);
        EXPECT_EQ(message.value_or(""), "An error occurred while writing " + out +
                                            " (write failed: No space left on device). The save has failed; "
                                            "the file on disk is as it was before.")
            << failAfter;
        EXPECT_EQ(readFileBytes(out), old) << failAfter;
        // A helper file left behind by a failed save would appear here as a second name.
        EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"}) << failAfter;
    }
    resetOutputFileSeam();
    // A limit equal to the size lets the save through. That the file has its full 208 bytes also
    // shows that the failed saves before it did not shrink the level.
    outputFileFailAfterBytes = 208;
    EXPECT_FALSE(writePwad(out));
    EXPECT_EQ(readFileBytes(out).size(), 208u);
}

}  // namespace
