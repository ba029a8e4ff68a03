// Whole builds, in-process: the printed report, the output file's layout,
// fatal errors and the file-name cases.
#include "nodes/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "base/byte_order.h"
#include "base/output_file.h"
#include "nodes/output.h"
#include "tests/nodes/scripted_front_end.h"

namespace {

//   The square room, right sides facing in:
//
//   (0,64) ---> (64,64)
//     ^            |
//     |            v
//   (0,0)  <--- (64,0)
LevelRecords squareRoom() { return room({{0, 0}, {0, 64}, {64, 64}, {64, 0}}); }

// A level WAD with its lumps in the game's order, built from records, with
// room for hand-made faults.
struct LevelWad {
    // Starts as a level that builds without error, so a test changes just the part it is about
    // before it calls build().
    LevelRecords level = squareRoom();
    std::string magic = "PWAD";
    // Goes into the marker's directory entry, which has no data of its own, so the number need not
    // point into the file.
    int32_t markerOffset = 0;
    // Appended after the encoded linedefs, so the lump's length can stop being a multiple of the
    // 14-byte record.
    std::vector<uint8_t> extraLinedefBytes;

    std::vector<uint8_t> build() const {
        WadBuilder b;
        b.magic(magic.c_str()).markerAt("MAP01", markerOffset);
        std::vector<uint8_t> lines = encodeRecords(level.linedefs);
        lines.insert(lines.end(), extraLinedefBytes.begin(), extraLinedefBytes.end());
        b.lump("THINGS", encodeRecords(level.things)).lump("LINEDEFS", lines);
        b.lump("SIDEDEFS", encodeRecords(level.sidedefs)).lump("VERTEXES", encodeRecords(level.vertexes));
        // SEGS, SSECTORS, NODES, REJECT and BLOCKMAP go in empty: the run has to make them, so
        // whatever a test finds there came from the builder.
        b.lump("SEGS", {}).lump("SSECTORS", {}).lump("NODES", {});
        b.lump("SECTORS", encodeRecords(level.sectors)).lump("REJECT", {}).lump("BLOCKMAP", {});
        return b.build();
    }
};

// The size is compared first because text.size() - tail.size() is unsigned and would wrap to a
// huge position for a text shorter than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives an empty string when getcwd fails, for example when the path does not fit the buffer.
std::string currentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(RunTest, SquareRoomReportAndTree) {
    const BuildResult r = buildLevel(squareRoom());
    ASSERT_EQ(r.exitCode, exitNormal);
    // 123456 is the figure that ScriptedFrontEnd::memoryFigures returns, so this line does not
    // depend on the machine.
    const std::string start = "Current directory\t\t" + currentDirectory() + "\nTotal memory available\t\t123456\n";
    EXPECT_NE(r.text.find("DOOM node builder v1.1."), std::string::npos);
    ASSERT_NE(r.text.find(start), std::string::npos);
    const std::string rest = r.text.substr(r.text.find("Loaded"));
    // buildWad chooses the output path inside its own temporary folder, so the name is taken from
    // the report itself: from just after the last " as " to the end, final newline included.
    const std::string outName = r.text.substr(r.text.rfind(" as ") + 4);
    EXPECT_EQ(rest,
              "Loaded 4 vertices, but 0 were unused.\n"
              "Creating Segs ..........\n"
              "\nMap goes from X (0,64) Y (0,64)\n"
              "\b/"  // the first of 4 candidates, 4 divided segs and 1 block
              "\n1 NODES created, with 2 SSECTORS."
              "\nFound 4 used vertices\n"
              "\bCompleted blockmap building and saved PWAD as " +
                  outName);
    // Indexes follow the game's order with the marker at 0, so 4 is VERTEXES, 5 SEGS, 6 SSECTORS
    // and 7 NODES.
    const auto lumps = outputLumps(r.output);
    ASSERT_EQ(lumps.size(), 11u);
    const auto& ssectors = lumps[6].data;
    // Two subsectors of 4 bytes, each a seg count followed by the index of its first seg.
    ASSERT_EQ(ssectors.size(), 8u);
    EXPECT_EQ(readInt16(&ssectors[0]), 1);  // subsector 0: the first seg alone
    EXPECT_EQ(readInt16(&ssectors[2]), 0);
    EXPECT_EQ(readInt16(&ssectors[4]), 3);  // subsector 1: the other three
    EXPECT_EQ(readInt16(&ssectors[6]), 1);
    const auto& node = lumps[7].data;
    ASSERT_EQ(node.size(), 28u);
    // A node starts with the partition's x, y, dx and dy, 2 bytes each, so offset 6 is dy: 64 - 0
    // = 64.
    EXPECT_EQ(readInt16(&node[0]), 0);  // partition: the first seg, (0,0) -> (0,64)
    EXPECT_EQ(readInt16(&node[6]), 64);
    // The top bit marks a child as a subsector and the other bits are its index: 0x8001 is
    // subsector 1, the three segs on the right of the partition, and 0x8000 is subsector 0.
    EXPECT_EQ(readUint16(&node[24]), 0x8001);  // right child
    EXPECT_EQ(readUint16(&node[26]), 0x8000);  // left child
    // The right box fills bytes 8 to 15 and the left box 16 to 23. The left box holds just the seg
    // from (0,0) to (0,64), so its top is 64 and its right edge, at 16 + 6, is 0.
    EXPECT_EQ(readInt16(&node[16 + 0]), 64);   // left box: top, bottom, left, right of the first seg
    EXPECT_EQ(readInt16(&node[16 + 6]), 0);
    // A seg record holds its start vertex at offset 0 and its linedef at offset 6; both are 0 for
    // the first wall.
    EXPECT_EQ(readInt16(&lumps[5].data[0]), 0);  // SEGS begins with the first seg
    EXPECT_EQ(readInt16(&lumps[5].data[6]), 0);
}

//   A 640 x 640 room whose walls are 40 collinear pieces of 64 units: one
//   division (40 candidates, 40 segs walked) and 36 blocks make 116 spins;
//   the spinner prints on spins 1, 17, 33, ... 113.
TEST(RunTest, SpinnerTurnsPerCandidatePerDividedSegAndPerBlock) {
    // Clockwise from (0,0). Each loop stops one step before its far corner and the next begins on
    // it: the first ends at (0,576), the second starts at (0,640). That gives 40 corners with none
    // repeated, and so 40 walls.
    std::vector<Vertex> corners;
    for (int16_t k = 0; k < 10; ++k) corners.push_back({0, static_cast<int16_t>(64 * k)});
    for (int16_t k = 0; k < 10; ++k) corners.push_back({static_cast<int16_t>(64 * k), 640});
    for (int16_t k = 0; k < 10; ++k) corners.push_back({640, static_cast<int16_t>(640 - 64 * k)});
    for (int16_t k = 0; k < 10; ++k) corners.push_back({static_cast<int16_t>(640 - 64 * k), 0});
    const BuildResult r = buildLevel(room(corners));
    ASSERT_EQ(r.exitCode, exitNormal);
    const std::string from = r.text.substr(r.text.find("Map goes"));
    // The 80 spins of the division print on 1, 17, 33, 49 and 65, five characters; the 36 blocks
    // are spins 81 to 116 and print on 81, 97 and 113, three more. The spinner carries on from "/"
    // to "-" across the two lines between. The last backspace belongs to the "Completed" line.
    EXPECT_EQ(from.substr(0, from.find("Completed")),
              "Map goes from X (0,640) Y (0,640)\n\b/\b-\b\\\b|\b/"
              "\n1 NODES created, with 2 SSECTORS.\nFound 40 used vertices\n\b-\b\\\b|\b");
}

TEST(RunTest, OutputLayoutKeepsMagicMarkerAndWholeRecords) {
    LevelWad wad;
    wad.magic = "IWAD";
    wad.markerOffset = 4321;
    wad.extraLinedefBytes = {0xAB};                                                 // a trailing partial record
    // The sidedefs still face sector 0; the two copies are there to make REJECT larger than one
    // byte.
    for (int i = 0; i < 2; ++i) wad.level.sectors.push_back(wad.level.sectors[0]);  // 3 sectors
    const BuildResult r = buildWad(wad.build());
    ASSERT_EQ(r.exitCode, exitNormal);
    const WadHeader h = decodeWadHeader(r.output.data());
    EXPECT_EQ(std::string(h.magic, 4), "IWAD");
    EXPECT_EQ(h.lumpCount, 11);
    const auto lumps = outputLumps(r.output);
    ASSERT_EQ(lumps.size(), 11u);
    const char* names[11] = {"MAP01",    "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                             "SSECTORS", "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
    // The first lump's data follows the 12-byte header. After the loop, position is the first byte
    // past BLOCKMAP, where the directory must start.
    int64_t position = 12;
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(lumps[i].name, names[i]);
        // The marker keeps the offset it had in the input, so it takes no part in the chain of
        // positions.
        if (i == 0) continue;
        EXPECT_EQ(lumps[i].offset, position) << names[i];  // each lump right after the previous
        position += lumps[i].size;
    }
    EXPECT_EQ(lumps[0].offset, 4321);
    EXPECT_EQ(lumps[0].size, 0);
    EXPECT_EQ(h.directoryOffset, position);
    // The directory ends the file: 11 entries of 16 bytes are 176.
    EXPECT_EQ(static_cast<int64_t>(r.output.size()), position + 176);
    // The input lump had 4 x 14 + 1 = 57 bytes; the odd byte is dropped and 56 are written.
    EXPECT_EQ(lumps[2].size, 4 * 14);
    EXPECT_EQ(lumps[9].data, std::vector<uint8_t>(2, 0));  // (3 x 3 + 7) / 8 bytes
    EXPECT_EQ(lumps[1].data, encodeRecords(wad.level.things));
    EXPECT_EQ(lumps[3].data, encodeRecords(wad.level.sidedefs));
    EXPECT_EQ(lumps[8].data, encodeRecords(wad.level.sectors));
}

TEST(RunTest, RejectSizes) {
    // One bit for each ordered pair of sectors, rounded up to whole bytes: 3 sectors need 9 bits,
    // (9 + 7) / 8 = 2 bytes, while 8 sectors need 64 bits, exactly 8 bytes.
    EXPECT_EQ(rejectSize(3), 2);
    EXPECT_EQ(rejectSize(8), 8);
    EXPECT_EQ(rejectSize(1), 1);
    EXPECT_EQ(rejectSize(32768), 134217728);  // beyond 32-bit products of 16-bit counts
}

//   An octagon room whose VERTEXES holds two vertexes no linedef uses (input
//   positions 2 and 7): they are dropped and the rest renumbered in order.
TEST(RunTest, UnusedVertexesDroppedAndReported) {
    const std::vector<Vertex> corners = {{0, 32},   {0, 96},   {32, 128}, {96, 128},
                                         {128, 96}, {128, 32}, {96, 0},   {32, 0}};
    LevelWad wad;
    wad.level = room(corners);
    // The order of the two inserts matters: position 7 is counted in the list that already holds
    // the first extra vertex, so it falls between the old vertexes 5 and 6.
    wad.level.vertexes.insert(wad.level.vertexes.begin() + 2, Vertex{999, 999});
    wad.level.vertexes.insert(wad.level.vertexes.begin() + 7, Vertex{-999, 999});
    // Moves the linedefs to the shifted positions. Both comparisons read the old index: 1 stays 1,
    // 2 becomes 3, 5 becomes 6, and 6 becomes 8 because both extra vertexes lie before it.
    for (Linedef& l : wad.level.linedefs)
        for (int16_t* v : {&l.startVertex, &l.endVertex}) *v = static_cast<int16_t>(*v + (*v >= 2) + (*v >= 6));
    const BuildResult r = buildWad(wad.build());
    ASSERT_EQ(r.exitCode, exitNormal);
    EXPECT_NE(r.text.find("Loaded 10 vertices, but 2 were unused.\n"), std::string::npos);
    const auto lumps = outputLumps(r.output);
    // Eight vertexes of 4 bytes are 32 bytes, the part of the lump that holds the kept input
    // vertexes.
    const auto firstEight = std::vector<uint8_t>(lumps[4].data.begin(), lumps[4].data.begin() + 32);
    EXPECT_EQ(firstEight, encodeRecords(corners));
    // With the extra vertexes gone, the linedefs must be back at indexes 0 to 7, byte for byte as
    // in the room that never had them.
    EXPECT_EQ(lumps[2].data, encodeRecords(room(corners).linedefs));
}

// One way to break the default square room. `message` is the text between the asterisks of the
// error line, and `name` just tells the cases apart when a check fails.
struct FatalCase {
    const char* name;
    std::function<void(LevelWad&)> fault;
    std::string message;
};

TEST(RunTest, FatalErrorsEndWithExitCodeFiveAndNoFile) {
    // wall() already sets the left side to -1, so taking the right side away leaves linedefs with
    // no side at all, which give no segs.
    auto noSides = [](LevelWad& w) {
        for (Linedef& l : w.level.linedefs) l.rightSidedef = -1;
    };
    // The limits in the messages come from the square room: 4 vertexes, 4 linedefs, 4 sidedefs and
    // 1 sector. An index equal to the count, such as sidedef 4, is already beyond. For a sidedef
    // -1 means "no side" and is allowed, so -2 is the first bad value below; for a vertex -1 is an
    // error.
    const FatalCase cases[] = {
        {"empty THINGS", [](LevelWad& w) { w.level.things.clear(); }, "Must have at least 1 thing"},
        {"empty LINEDEFS", [](LevelWad& w) { w.level.linedefs.clear(); }, "Couldn't find any Linedefs"},
        {"empty VERTEXES", [](LevelWad& w) { w.level.vertexes.clear(); }, "Couldn't find any Vertices"},
        {"empty SIDEDEFS", [](LevelWad& w) { w.level.sidedefs.clear(); }, "Couldn't find any Sidedefs"},
        {"empty SECTORS", [](LevelWad& w) { w.level.sectors.clear(); }, "Out of memory (cannot allocate 0 bytes)"},
        {"vertex beyond", [](LevelWad& w) { w.level.linedefs[2].endVertex = 9; },
         "Linedef 2 refers to vertex 9, beyond the 4 vertices"},
        {"negative vertex", [](LevelWad& w) { w.level.linedefs[0].startVertex = -1; },
         "Linedef 0 refers to vertex -1, beyond the 4 vertices"},
        {"sidedef beyond", [](LevelWad& w) { w.level.linedefs[1].leftSidedef = 4; },
         "Linedef 1 refers to sidedef 4, beyond the 4 sidedefs"},
        {"sidedef below -1", [](LevelWad& w) { w.level.linedefs[3].rightSidedef = -2; },
         "Linedef 3 refers to sidedef -2, beyond the 4 sidedefs"},
        {"sector beyond", [](LevelWad& w) { w.level.sidedefs[3].sector = 7; },
         "Sidedef 3 refers to sector 7, beyond the 1 sectors"},
        {"no seg", noSides, "The level has 0 segs; at least 2 are needed"},
        {"one seg",
         [&](LevelWad& w) {
             // Takes all sides away first, then gives one back, which leaves a single seg, one
             // short of the minimum.
             noSides(w);
             w.level.linedefs[0].rightSidedef = 0;
         },
         "The level has 1 segs; at least 2 are needed"},
    };
    for (const FatalCase& c : cases) {
        // A new WAD for each case, so that faults do not add up and hide each other's message.
        LevelWad wad;
        c.fault(wad);
        const BuildResult r = buildWad(wad.build());
        EXPECT_EQ(r.exitCode, exitFatal) << c.name;
        // The error must be the last thing printed; a run that went on after it would fail here.
        EXPECT_TRUE(endsWith(r.text, "\nProgram Error: *** " + c.message + " ***\n")) << c.name << ": " << r.text;
        EXPECT_TRUE(r.output.empty()) << c.name;
    }
}

TEST(RunTest, MissingOrMisnamedLumps) {
    const LevelRecords level = squareRoom();
    // Builds the square room with a chosen name for its things lump and with or without SECTORS,
    // so each call has one fault at most.
    auto wadWith = [&](const char* thingsName, bool withSectors) {
        WadBuilder b;
        b.marker("MAP01").lump(thingsName, encodeRecords(level.things)).lump("LINEDEFS", encodeRecords(level.linedefs));
        b.lump("SIDEDEFS", encodeRecords(level.sidedefs)).lump("VERTEXES", encodeRecords(level.vertexes));
        if (withSectors) b.lump("SECTORS", encodeRecords(level.sectors));
        return b.build();
    };
    // Lump names are matched with their case: "things" does not count as THINGS.
    const BuildResult lower = buildWad(wadWith("things", true));
    EXPECT_EQ(lower.exitCode, exitFatal);
    EXPECT_NE(lower.text.find("\nProgram Error: *** Cannot find THINGS ***\n"), std::string::npos);
    const BuildResult noSectors = buildWad(wadWith("THINGS", false));
    EXPECT_NE(noSectors.text.find("\nProgram Error: *** Cannot find SECTORS ***\n"), std::string::npos);
    // No entry before the level's first lump to serve as its marker.
    WadBuilder b;
    // THINGS is now entry 0 of the directory, so there is nothing in front of it to take the
    // level's name from.
    b.lump("THINGS", encodeRecords(level.things)).lump("LINEDEFS", encodeRecords(level.linedefs));
    b.lump("SIDEDEFS", encodeRecords(level.sidedefs)).lump("VERTEXES", encodeRecords(level.vertexes));
    b.lump("SECTORS", encodeRecords(level.sectors));
    const BuildResult noMarker = buildWad(b.build());
    EXPECT_EQ(noMarker.exitCode, exitFatal);
    EXPECT_NE(noMarker.text.find("*** No level marker before the level's lumps ***"), std::string::npos);
    EXPECT_TRUE(noMarker.output.empty());
}

// A directory of only the five lumps read, in another order, gives the same
// lumps as the game's order, listed under their right names.
TEST(RunTest, ShortOrReorderedDirectoryGivesTheGameOrder) {
    const LevelRecords level = squareRoom();
    WadBuilder b;
    b.marker("MAP07").lump("VERTEXES", encodeRecords(level.vertexes)).lump("SECTORS", encodeRecords(level.sectors));
    b.lump("LINEDEFS", encodeRecords(level.linedefs)).lump("THINGS", encodeRecords(level.things));
    b.lump("SIDEDEFS", encodeRecords(level.sidedefs));
    const BuildResult shortOne = buildWad(b.build());
    ASSERT_EQ(shortOne.exitCode, exitNormal);
    // The reference is the same room with a full directory. Its marker is MAP01, not MAP07, which
    // is why the comparison below starts at entry 1 and the marker's name is checked alone.
    const BuildResult normal = buildWad(LevelWad{}.build());
    const auto got = outputLumps(shortOne.output), want = outputLumps(normal.output);
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(got[0].name, "MAP07");
    for (size_t i = 1; i < 11; ++i) {
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].data, want[i].data) << want[i].name;
    }
}

TEST(RunTest, TwoLevelsGiveTheFirst) {
    WadBuilder b;
    addLevel(b, "MAP01", squareRoom());
    // Ten times as wide as the first room, so reading its vertexes by mistake would change the
    // output.
    addLevel(b, "MAP02", room({{0, 0}, {0, 640}, {640, 640}, {640, 0}}));
    const BuildResult two = buildWad(b.build());
    const BuildResult one = buildLevel(squareRoom());
    ASSERT_EQ(two.exitCode, exitNormal);
    // Whole files are compared, directory included, so no trace of MAP02 may remain.
    EXPECT_EQ(two.output, one.output);
}

// More than 65,535 bytes of linedefs: a grid of 36 x 36 separate rooms.
TEST(RunTest, LumpsBeyondSixteenBitSizesAreReadWhole) {
    // Keeps the thing and the sector of the square room; the other three tables are refilled
    // below.
    LevelRecords level = squareRoom();
    level.vertexes.clear();
    level.linedefs.clear();
    level.sidedefs.clear();
    for (int16_t r = 0; r < 36; ++r)
        for (int16_t c = 0; c < 36; ++c) {
            // Index of this room's first vertex, taken before its four corners are added. The last
            // room starts at 1295 x 4 = 5180, well within 16 bits.
            const auto v = static_cast<int16_t>(level.vertexes.size());
            // Rooms of 64 units every 96 leave gaps of 32, so no two rooms share a wall or a
            // corner.
            const int16_t x = static_cast<int16_t>(c * 96), y = static_cast<int16_t>(r * 96);
            for (const Vertex corner : {Vertex{x, y}, Vertex{x, static_cast<int16_t>(y + 64)},
                                        Vertex{static_cast<int16_t>(x + 64), static_cast<int16_t>(y + 64)},
                                        Vertex{static_cast<int16_t>(x + 64), y}})
                level.vertexes.push_back(corner);
            for (int16_t k = 0; k < 4; ++k) {
                // The remainder closes the room: for k = 3 the wall runs from v + 3 back to v. The
                // sidedef index is the table's present size, so the sidedef it names must be added
                // right after, not before.
                level.linedefs.push_back(wall(static_cast<int16_t>(v + k), static_cast<int16_t>(v + (k + 1) % 4),
                                              static_cast<int16_t>(level.sidedefs.size())));
                level.sidedefs.push_back(sidedefFacing(0));
            }
        }
    const BuildResult r = buildLevel(level);
    ASSERT_EQ(r.exitCode, exitNormal);
    const auto lumps = outputLumps(r.output);
    // 1296 rooms x 4 walls x 14 bytes are 72,576, which a 16-bit size would cut to 7,040.
    EXPECT_EQ(lumps[2].size, 36 * 36 * 4 * 14);
    EXPECT_EQ(lumps[2].data, encodeRecords(level.linedefs));
    EXPECT_GE(lumps[6].size / 4, 36 * 36);  // at least a subsector per room
}

// Runs the builder directly instead of through buildWad, so that a test can leave a name out or
// give a bad one. A valid in.wad is ready in the folder, but both names start unset, which the
// builder sees as no answer.
class FileNameTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedFrontEnd ui;
    void SetUp() override { writeFileBytes(dir.file("in.wad"), LevelWad{}.build()); }
};

TEST_F(FileNameTest, NoInputNameEndsAtOnce) {
    EXPECT_EQ(runNodeBuilder(ui), exitNormal);
    EXPECT_TRUE(endsWith(ui.text, "Total memory available\t\t123456\n"));
    // The exit code is both returned and passed to the front end's finish().
    EXPECT_EQ(ui.finishedWith, exitNormal);
    EXPECT_EQ(ui.alerts, 0);
}

TEST_F(FileNameTest, InputThatCannotBeOpened) {
    ui.input = dir.file("missing.wad");
    // A file that cannot be opened ends the run with the normal exit code; the error shows in the
    // text alone.
    EXPECT_EQ(runNodeBuilder(ui), exitNormal);
    EXPECT_TRUE(endsWith(ui.text, "\nError: Cannot find WAD file " + dir.file("missing.wad")));
}

TEST_F(FileNameTest, OutputThatCannotBeCreated) {
    ui.input = dir.file("in.wad");
    // The folder does not exist, so creating the file fails while the input is still good.
    ui.output = dir.file("no-such-folder/out.wad");
    EXPECT_EQ(runNodeBuilder(ui), exitNormal);
    EXPECT_TRUE(endsWith(ui.text, "\nError: Could not open output PWAD file " + *ui.output));
    EXPECT_EQ(ui.alerts, 1);
}

TEST_F(FileNameTest, NoOutputNameWritesTmpWad) {
    const std::string before = currentDirectory();
    // tmp.wad is created relative to the process's current directory, so the test moves into its
    // own folder for the run.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ui.input = "in.wad";
    const int code = runNodeBuilder(ui);
    const std::vector<uint8_t> written = readFileBytes(dir.file("tmp.wad"));
    // Goes back before the results are checked, because the current directory is shared by the
    // whole process and later tests would otherwise run in the temporary folder.
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(code, exitNormal);
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(endsWith(ui.text, "\bCompleted blockmap building and saved PWAD as tmp.wad\n"));
}

TEST_F(FileNameTest, FailedWriteIsFatalAndKeepsTheOldFile) {
    writeFileBytes(dir.file("out.wad"), {'o', 'l', 'd'});
    ui.input = dir.file("in.wad");
    ui.output = dir.file("out.wad");
    // Makes the write fail part way. The directory alone takes 176 bytes, so a finished file is
    // sure to pass 100.
    outputFileFailAfterBytes = 100;
    const int code = runNodeBuilder(ui);
    // The setting is global, so it is cleared before the checks and does not reach later tests.
    resetOutputFileSeam();
    EXPECT_EQ(code, exitFatal);
    EXPECT_NE(ui.text.find("\nProgram Error: *** Could not write output PWAD file"), std::string::npos);
    EXPECT_EQ(readFileBytes(dir.file("out.wad")), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(SpinnerTest, PrintsEverySixteenthCallAndWraps) {
    ScriptedFrontEnd ui;
    resetServices();
    frontEnd = &ui;
    // Prints on calls 1, 17, 33 and so on to 129, nine times: two full turns of the four
    // characters and the first one again.
    for (int i = 0; i < 129; ++i) spin();
    EXPECT_EQ(ui.text, "\b/\b-\b\\\b|\b/\b-\b\\\b|\b/");
    // 127 more calls make 256, which brings an 8-bit counter back to where it started.
    for (int i = 129; i < 256; ++i) spin();
    EXPECT_EQ(spinCounter, 0);  // 8 bits: wrapped
    resetServices();
}

// spinTimes gathers its steps into few writes; the bytes, the counter and the
// message pumps must be those of as many spin() calls, from any counter, for
// counts around a step and around the size of its buffer (256 steps).
TEST(SpinnerTest, SpinTimesGivesWhatAsManySpinsGive) {
    struct PumpCounter : ScriptedFrontEnd {
        int pumps = 0;
        void pumpMessages() override { ++pumps; }
    };
    // A step falls where the counter is a multiple of 16. From 15, 17 calls cross one step, at 16;
    // from 16 they cross two, at 16 and 32; and 255 wraps on the first call. 4096 calls are
    // exactly 256 steps.
    for (const int start : {0, 1, 15, 16, 200, 255})
        for (const int64_t count : {0, 1, 15, 16, 17, 4095, 4096, 4097, 10000}) {
            PumpCounter one, many;
            resetServices();
            spinCounter = static_cast<uint8_t>(start);
            frontEnd = &one;
            for (int64_t i = 0; i < count; ++i) spin();
            // Saved here because the counter is about to be put back to the same start for the
            // second run.
            const uint8_t counterAfterSpins = spinCounter;
            spinCounter = static_cast<uint8_t>(start);
            frontEnd = &many;
            spinTimes(count);
            EXPECT_EQ(many.text, one.text) << "from " << start << ", " << count << " spins";
            EXPECT_EQ(spinCounter, counterAfterSpins) << "from " << start << ", " << count << " spins";
            EXPECT_EQ(many.pumps, one.pumps) << "from " << start << ", " << count << " spins";
        }
    resetServices();
}

}  // namespace
