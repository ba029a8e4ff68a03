// The BSP checker's own tests: a small built level by hand that passes, and
// each rule shown to fail on a copy broken by hand.
#include <gtest/gtest.h>

#include <functional>

#include "base/byte_order.h"
#include "tests/support/bsp/bsp_checker.h"
#include "tests/support/bsp/bsp_checks.h"
#include "tests/support/wad_builder.h"

namespace {

// An L-shaped room of one sector, split by the node's partition c->d (x = 64,
// pointing south, so its right is the west). The cut makes vertex g on f->a.
//
//   b(0,128)----c(64,128)
//   |            |
//   |   ss 1     d(64,64)---------------------e(384,64)
//   |            :             ss 0            |
//   a(0,0)-------g(64,0)-----------------------f(384,0)
//
// Linedefs 0..5: a->b, b->c, c->d, d->e, e->f, f->a, each one-sided with its
// right side inside. Subsector 0 (left): d->e, e->f, f->g; subsector 1
// (right): a->b, b->c, c->d, g->a.
BuiltLevel lRoom() {
    BuiltLevel l;
    l.vertexes = {{0, 0}, {0, 128}, {64, 128}, {64, 64}, {384, 64}, {384, 0}, {64, 0}};
    for (int16_t i = 0; i < 6; ++i) l.linedefs.push_back({i, int16_t((i + 1) % 6), 0, 0, 0, i, -1});
    l.sidedefs.assign(6, Sidedef{});
    l.sectors.assign(2, Sector{});  // sector 1 is for the faults below
    l.segs = {{3, 4, 0, 3, 0, 0}, {4, 5, 49152, 4, 0, 0}, {5, 6, 32768, 5, 0, 0},  {0, 1, 16384, 0, 0, 0},
              {1, 2, 0, 1, 0, 0}, {2, 3, 49152, 2, 0, 0}, {6, 0, 32768, 5, 0, 320}};
    l.subsectors = {{3, 0}, {4, 3}};
    l.nodes = {{64, 128, 0, -64, {128, 0, 0, 64}, {64, 0, 64, 384}, 0x8001, 0x8000}};
    // 4 by 2 blocks from (0, 0); each list stored in full.
    const std::vector<std::vector<uint16_t>> lists = {{0, 2, 3, 5}, {3, 5}, {3, 5}, {3, 4, 5}, {0, 1, 2}, {}, {}, {}};
    l.blockmap = {0, 0, 4, 2};
    l.blockmap.resize(4 + lists.size());
    for (size_t b = 0; b < lists.size(); ++b) {
        l.blockmap[4 + b] = uint16_t(l.blockmap.size());
        l.blockmap.push_back(0);
        l.blockmap.insert(l.blockmap.end(), lists[b].begin(), lists[b].end());
        l.blockmap.push_back(0xFFFF);
    }
    l.rejectBytes = 1;
    return l;
}

size_t blockOffset(const BuiltLevel& l, int block) { return l.blockmap[static_cast<size_t>(4 + block)]; }

TEST(BspChecker, HandBuiltLevelPassesWithItsCounts) {
    const BspReport r = checkBuiltLevel(lRoom(), {.points = 500});
    EXPECT_TRUE(r.ok()) << r.text();
    EXPECT_EQ(r.segs, 7);
    EXPECT_EQ(r.subsectors, 2);
    EXPECT_EQ(r.nodes, 1);
    EXPECT_EQ(r.splitVertexes, 1);
    EXPECT_EQ(r.pointsTested, 500);
    EXPECT_TRUE(r.mapDefects.empty());
}

TEST(BspChecker, SharedIdenticalBlockListsPass) {
    BuiltLevel l = lRoom();
    l.blockmap[4 + 2] = l.blockmap[4 + 1];                      // (2,0) shares (1,0)'s list
    l.blockmap[4 + 6] = l.blockmap[4 + 7] = l.blockmap[4 + 5];  // the empty ones share one
    const BspReport r = checkBuiltLevel(l);
    EXPECT_TRUE(r.ok()) << r.text();
}

struct Fault {
    const char* name;
    std::function<void(BuiltLevel&)> breakIt;
    std::vector<BspRule> caught;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class BrokenOutput : public testing::TestWithParam<Fault> {};

TEST_P(BrokenOutput, IsCaughtByItsRule) {
    BuiltLevel l = lRoom();
    GetParam().breakIt(l);
    const BspReport r = checkBuiltLevel(l, {.points = 500});
    for (BspRule rule : GetParam().caught) EXPECT_TRUE(r.failed(rule)) << bspRuleName(rule) << "\n" << r.text();
}

const Fault faults[] = {
    {"segPastItsVertexes", [](BuiltLevel& l) { l.segs[0].endVertex = 99; }, {BspRule::lumps}},
    {"segOnAnotherSide", [](BuiltLevel& l) { l.segs[0].direction = 1; }, {BspRule::lumps}},
    {"segEndPastItsLinedef", [](BuiltLevel& l) { l.segs[5].endVertex = 6; }, {BspRule::segOnLinedef}},
    {"segReversed",
     [](BuiltLevel& l) { std::swap(l.segs[3].startVertex, l.segs[3].endVertex); },
     {BspRule::segDirection}},
    {"segOfNoLength", [](BuiltLevel& l) { l.segs[2].endVertex = 5; }, {BspRule::segDirection}},
    {"angleOff", [](BuiltLevel& l) { l.segs[4].angle = 1000; }, {BspRule::segAngle}},
    {"offsetOff", [](BuiltLevel& l) { l.segs[6].offset = 300; }, {BspRule::segOffset}},
    {"segDropped",
     [](BuiltLevel& l) {
         l.segs.pop_back();
         l.subsectors[1].segCount = 3;
     },
     {BspRule::sideCoverage}},
    {"segsOverlap", [](BuiltLevel& l) { l.segs[6].startVertex = 5; }, {BspRule::sideCoverage}},
    {"subsectorEmpty", [](BuiltLevel& l) { l.subsectors[0].segCount = 0; }, {BspRule::subsectorSegs}},
    {"segInTwoSubsectors", [](BuiltLevel& l) { l.subsectors[0].segCount = 4; }, {BspRule::subsectorSegs}},
    {"notConvex",
     [](BuiltLevel& l) {
         l.subsectors = {{4, 0}, {3, 4}};  // a->b joins the arm
     },
     {BspRule::subsectorConvex}},
    // The arm's far wall faces another sector: its subsector faces two, and
    // points in the arm are in sector 1 by the map but sector 0 by the tree.
    {"twoSectors", [](BuiltLevel& l) { l.sidedefs[4].sector = 1; }, {BspRule::subsectorSector, BspRule::pointSector}},
    {"subsectorChildPastTable", [](BuiltLevel& l) { l.nodes[0].rightChild = 0x8002; }, {BspRule::nodeChild}},
    {"nodeChildPastTable", [](BuiltLevel& l) { l.nodes[0].leftChild = 5; }, {BspRule::nodeChild}},
    {"nodeIsItsOwnChild", [](BuiltLevel& l) { l.nodes[0].leftChild = 0; }, {BspRule::treeShape}},
    {"subsectorReachedTwice", [](BuiltLevel& l) { l.nodes[0].leftChild = 0x8001; }, {BspRule::treeShape}},
    {"boxTooSmall", [](BuiltLevel& l) { l.nodes[0].rightBox.top = 100; }, {BspRule::nodeBox}},
    {"partitionMoved", [](BuiltLevel& l) { l.nodes[0].x = 32; }, {BspRule::partitionSide}},
    {"partitionOfNoLength", [](BuiltLevel& l) { l.nodes[0].dy = 0; }, {BspRule::partitionSide}},
    // Both subsectors swapped: the tree leads each side to the other's segs.
    {"subsectorsSwapped",
     [](BuiltLevel& l) { std::swap(l.subsectors[0], l.subsectors[1]); },
     {BspRule::partitionSide, BspRule::nodeBox}},
    {"blockListLacksALine", [](BuiltLevel& l) { l.blockmap[blockOffset(l, 3) + 2] = 5; }, {BspRule::blockmap}},
    {"blockListHasAFarLine", [](BuiltLevel& l) { l.blockmap[blockOffset(l, 3) + 1] = 1; }, {BspRule::blockmap}},
    {"blockListOutOfOrder",
     [](BuiltLevel& l) { std::swap(l.blockmap[blockOffset(l, 4) + 1], l.blockmap[blockOffset(l, 4) + 2]); },
     {BspRule::blockmap}},
    {"blockListWithoutEnd", [](BuiltLevel& l) { l.blockmap.pop_back(); }, {BspRule::blockmap}},
    {"blockOffsetPastLump", [](BuiltLevel& l) { l.blockmap[4] = 5000; }, {BspRule::blockmap}},
    {"blockOriginOff", [](BuiltLevel& l) { l.blockmap[0] = uint16_t(-8); }, {BspRule::blockmap}},
    {"gridTooSmall", [](BuiltLevel& l) { l.blockmap[2] = 3; }, {BspRule::blockmap}},
    {"rejectShort", [](BuiltLevel& l) { l.rejectBytes = 0; }, {BspRule::reject}},
};

INSTANTIATE_TEST_SUITE_P(BspChecker, BrokenOutput, testing::ValuesIn(faults),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

// A diagonal linedef x + y = 255 misses block (0,0), x and y 0 to 127, by
// under a unit at its corner; x + y = 253 passes through it.
//
//   255 +
//       |\ .
//       | \ \   linedef 0: (0,255)-(255,0)
//   127 +--\-\  linedef 1: (0,253)-(253,0)
//       |   \ \ .
//     0 +----+---+
//       0   127  255
struct BlockCase {
    const char* name;
    std::vector<std::vector<uint16_t>> lists;  // blocks (0,0), (1,0), (0,1), (1,1)
    bool passes;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockLists : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockLists, MustHoldTouchingLinesAndMayHoldLinesWithinAUnit) {
    BuiltLevel l;
    l.vertexes = {{0, 255}, {255, 0}, {0, 253}, {253, 0}};
    l.linedefs = {{0, 1, 0, 0, 0, -1, -1}, {2, 3, 0, 0, 0, -1, -1}};
    l.blockmap = {0, 0, 2, 2, 0, 0, 0, 0};
    for (size_t b = 0; b < 4; ++b) {
        l.blockmap[4 + b] = uint16_t(l.blockmap.size());
        l.blockmap.push_back(0);
        l.blockmap.insert(l.blockmap.end(), GetParam().lists[b].begin(), GetParam().lists[b].end());
        l.blockmap.push_back(0xFFFF);
    }
    BspReport r;
    checkBlockmap(l, r);
    EXPECT_EQ(r.ok(), GetParam().passes) << r.text();
}

const BlockCase blockCases[] = {
    {"exact", {{1}, {0, 1}, {0, 1}, {}}, true},
    {"nearLineAdded", {{0, 1}, {0, 1}, {0, 1}, {}}, true},
    {"farLineAdded", {{1}, {0, 1}, {0, 1}, {1}}, false},
    {"touchingLineLeftOut", {{}, {0, 1}, {0, 1}, {}}, false},
};

INSTANTIATE_TEST_SUITE_P(BspChecker, BlockLists, testing::ValuesIn(blockCases),
                         [](const testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

// Map defects, on small sets of linedefs. Sidedef i faces sector i.
//
//   overlapping:  (0,0)====(64,0)   two linedefs on one stretch
//   crossing:     (0,0)-(64,64) across (0,64)-(64,0)
struct DefectCase {
    const char* name;
    std::vector<Vertex> vertexes;
    std::vector<Linedef> linedefs;
    std::vector<MapDefect> defects;
};

void PrintTo(const DefectCase& c, std::ostream* os) { *os << c.name; }

class MapDefects : public testing::TestWithParam<DefectCase> {};

TEST_P(MapDefects, AreFound) {
    BuiltLevel l;
    l.vertexes = GetParam().vertexes;
    l.linedefs = GetParam().linedefs;
    l.sidedefs.resize(4);
    l.sectors.resize(4);
    for (int16_t i = 0; i < 4; ++i) l.sidedefs[static_cast<size_t>(i)].sector = i;
    EXPECT_EQ(findMapDefects(l), GetParam().defects);
}

const DefectCase defectCases[] = {
    {"sameStretchOtherSectors",
     {{0, 0}, {64, 0}},
     {{0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 2, 3}},
     {{MapDefect::overlapping, 0, 1}}},
    {"partOfAStretchOtherSectors",
     {{0, 0}, {64, 0}, {32, 0}, {96, 0}},
     {{0, 1, 0, 0, 0, 0, -1}, {2, 3, 0, 0, 0, 1, -1}},
     {{MapDefect::overlapping, 0, 1}}},
    // Drawn the other way round, right and left swap: the same sectors.
    {"sameStretchSameSectors", {{0, 0}, {64, 0}}, {{0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0}}, {}},
    {"endToEnd", {{0, 0}, {64, 0}, {128, 0}}, {{0, 1, 0, 0, 0, 0, -1}, {1, 2, 0, 0, 0, 1, -1}}, {}},
    {"crossing",
     {{0, 0}, {64, 64}, {0, 64}, {64, 0}},
     {{0, 1, 0, 0, 0, 0, -1}, {2, 3, 0, 0, 0, 1, -1}},
     {{MapDefect::crossing, 0, 1}}},
    {"touchingAtAnEnd", {{0, 0}, {64, 64}, {32, 32}, {64, 0}}, {{0, 1, 0, 0, 0, 0, -1}, {2, 3, 0, 0, 0, 1, -1}}, {}},
    // Sector 2 only on both sides of its lines: it has no boundary.
    {"selfReferencingSector",
     {{0, 0}, {64, 0}, {64, 64}},
     {{0, 1, 0, 0, 0, 2, 2}, {1, 2, 0, 0, 0, 2, 2}, {2, 0, 0, 0, 0, 0, -1}},
     {{MapDefect::selfReferencing, 2, -1}}},
};

INSTANTIATE_TEST_SUITE_P(BspChecker, MapDefects, testing::ValuesIn(defectCases),
                         [](const testing::TestParamInfo<DefectCase>& i) { return std::string(i.param.name); });

std::vector<uint8_t> encodeWords(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> out(2 * words.size());
    for (size_t i = 0; i < words.size(); ++i) writeUint16(&out[2 * i], words[i]);
    return out;
}

// The level as a builder's one-level PWAD.
std::vector<uint8_t> pwadOf(const BuiltLevel& l, const std::vector<Thing>& things) {
    std::vector<uint16_t> segs, subsectors, nodes;
    for (const CheckedSeg& s : l.segs)
        segs.insert(segs.end(), {s.startVertex, s.endVertex, s.angle, s.linedef, s.direction, uint16_t(s.offset)});
    for (const CheckedSubsector& s : l.subsectors) subsectors.insert(subsectors.end(), {s.segCount, s.firstSeg});
    for (const CheckedNode& n : l.nodes) {
        for (int16_t v : {n.x, n.y, n.dx, n.dy, n.rightBox.top, n.rightBox.bottom, n.rightBox.left, n.rightBox.right,
                          n.leftBox.top, n.leftBox.bottom, n.leftBox.left, n.leftBox.right})
            nodes.push_back(uint16_t(v));
        nodes.insert(nodes.end(), {n.rightChild, n.leftChild});
    }
    WadBuilder b;
    b.marker("MAP01")
        .lump("THINGS", encodeRecords(things))
        .lump("LINEDEFS", encodeRecords(l.linedefs))
        .lump("SIDEDEFS", encodeRecords(l.sidedefs))
        .lump("VERTEXES", encodeRecords(l.vertexes))
        .lump("SEGS", encodeWords(segs))
        .lump("SSECTORS", encodeWords(subsectors))
        .lump("NODES", encodeWords(nodes))
        .lump("SECTORS", encodeRecords(l.sectors))
        .lump("REJECT", std::vector<uint8_t>(l.rejectBytes))
        .lump("BLOCKMAP", encodeWords(l.blockmap));
    return b.build();
}

TEST(BspChecker, ReadsABuiltPwadAndComparesItWithItsInput) {
    const BuiltLevel l = lRoom();
    const std::vector<Thing> things = {{32, 32, 90, 1, 7}};
    const auto pwad = pwadOf(l, things);
    const BspReport same = checkBuiltPwad(pwad, pwad);
    EXPECT_TRUE(same.ok()) << same.text();
    EXPECT_EQ(same.segs, 7);
    EXPECT_EQ(same.nodes, 1);

    // The builder changed a thing, and moved linedef 3 onto other vertexes.
    EXPECT_TRUE(checkBuiltPwad(pwadOf(l, {{32, 33, 90, 1, 7}}), pwad).failed(BspRule::levelRecords));
    BuiltLevel moved = l;
    moved.linedefs[3].endVertex = 5;
    EXPECT_TRUE(checkBuiltPwad(pwadOf(moved, things), pwad).failed(BspRule::levelRecords));
}

TEST(BspChecker, ReportsMissingLumps) {
    const auto pwad = WadBuilder().marker("MAP01").lump("THINGS", {}).build();
    const BspReport r = checkBuiltPwad(pwad, pwad);
    EXPECT_TRUE(r.failed(BspRule::lumps));
    EXPECT_NE(r.text().find("no NODES lump"), std::string::npos) << r.text();
}

}  // namespace
