#include "editor/level/level_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/editor/level/level_fixture.h"
#include "wad/lump_name.h"

namespace {

class LevelEditTest : public ::testing::Test {
protected:
    void TearDown() override { resetLevel(); }
};

Linedef line(int16_t from, int16_t to, int16_t right, int16_t left) { return {from, to, 1, 0, 0, right, left}; }

Sidedef side(int16_t sector) {
    Sidedef s{};
    s.sector = sector;
    return s;
}

std::vector<std::pair<int16_t, int16_t>> sidesOfLines() {
    std::vector<std::pair<int16_t, int16_t>> out;
    for (const Linedef& l : level.linedefs->records()) out.emplace_back(l.rightSidedef, l.leftSidedef);
    return out;
}

std::vector<int16_t> sectorsOfSides() {
    std::vector<int16_t> out;
    for (const Sidedef& s : level.sidedefs->records()) out.push_back(s.sector);
    return out;
}

TEST_F(LevelEditTest, AddsGiveTheirDefaults) {
    LevelRecords r;
    r.things = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {9, 9, 270, 3001, 24}};
    setLevel(r);
    struct Case {
        int16_t templateThing;
        Thing expected;
    };
    const Case cases[] = {
        {-1, {64, 128, 0, 1, 7}}, {3, {64, 128, 270, 3001, 24}}, {99, {64, 128, 0, 1, 7}},  // not a thing: the defaults
    };
    for (const Case& c : cases) {
        const int16_t t = addThing(c.templateThing, 64, 128);
        const Thing& got = *level.things->at(t);
        EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0) << c.templateThing;
    }
    const Sidedef& s = *level.sidedefs->at(addSidedef());
    EXPECT_EQ(s.xOffset, 0);
    EXPECT_EQ(s.yOffset, 0);
    EXPECT_EQ(lumpNameString(s.upperTexture), "-");
    EXPECT_EQ(lumpNameString(s.lowerTexture), "-");
    EXPECT_EQ(std::memcmp(s.middleTexture, "STARTAN3", 8), 0);
    EXPECT_EQ(s.sector, -1);
    const Sector& c = *level.sectors->at(addSector());
    EXPECT_EQ(c.floorHeight, 0);
    EXPECT_EQ(c.ceilingHeight, 128);
    EXPECT_EQ(std::memcmp(c.floorFlat, "FLOOR4_8", 8), 0);
    EXPECT_EQ(lumpNameString(c.ceilingFlat), "CEIL3_5");
    EXPECT_EQ(c.lightLevel, 255);
    EXPECT_EQ(c.special, 0);
    EXPECT_EQ(c.tag, 0);
    EXPECT_EQ(addVertex(-3, 4), 0);
    EXPECT_EQ(level.vertexes->at(0)->y, 4);
    EXPECT_EQ(level.things->spare(), 197);
}

TEST_F(LevelEditTest, AddLinedefMakesItsRightSideAndRefusesADouble) {
    LevelRecords r;
    r.vertexes = std::vector<Vertex>(10);
    r.linedefs = {line(0, 1, -1, -1), line(2, 3, -1, -1), line(9, 4, -1, -1)};
    r.sidedefs = {side(0)};
    setLevel(r);
    const int16_t l = addLinedef(5, 6);
    ASSERT_EQ(l, 3);
    const Linedef& got = *level.linedefs->at(l);
    EXPECT_EQ(got.startVertex, 5);
    EXPECT_EQ(got.endVertex, 6);
    EXPECT_EQ(got.flags, linedefImpassable);
    EXPECT_EQ(got.special, 0);
    EXPECT_EQ(got.tag, 0);
    EXPECT_EQ(got.rightSidedef, 1);  // a new sidedef
    EXPECT_EQ(got.leftSidedef, -1);
    EXPECT_EQ(level.sidedefs->count(), 2);

    for (auto [a, b] : {std::pair<int16_t, int16_t>{4, 9}, {9, 4}, {6, 5}}) {
        EXPECT_EQ(addLinedef(a, b), -1) << a << "-" << b;
    }
    EXPECT_EQ(level.linedefs->count(), 4);
    EXPECT_EQ(level.sidedefs->count(), 2);  // no sidedef for a refused linedef
    EXPECT_EQ(addLinedef(7, 7), 4);         // a line of length zero is allowed
}

// Move-last removal for every kind of record: deleting record 0 of three
// moves record 2 there; deleting the last moves nothing.
TEST_F(LevelEditTest, DeletionMovesTheLastRecordIntoTheGap) {
    struct Case {
        int16_t index;
        std::vector<int16_t> remaining;  // the things' x, in slot order
    };
    for (const Case& c : {Case{0, {30, 20}}, Case{2, {10, 20}}, Case{1, {10, 30}}}) {
        LevelRecords r;
        r.things = {{10, 0, 0, 1, 7}, {20, 0, 0, 1, 7}, {30, 0, 0, 1, 7}};
        setLevel(r);
        deleteThing(c.index);
        std::vector<int16_t> xs;
        for (const Thing& t : level.things->records()) xs.push_back(t.x);
        EXPECT_EQ(xs, c.remaining) << c.index;
        EXPECT_EQ(level.things->spare(), 201);
    }
}

// Vertexes 0-4; linedef 7 runs from 4 to 1, linedef 0 from 2 to 3.
//
//   1 <------- 4          after deleteVertex(2):   1 <------- 2 (was 4)
//   2 -------> 3                                              3
TEST_F(LevelEditTest, DeleteVertexRepointsLinesOfTheMovedVertex) {
    LevelRecords r;
    r.vertexes = {{0, 0}, {0, 64}, {0, 0}, {64, 0}, {64, 64}};
    r.linedefs = std::vector<Linedef>(8, line(0, 0, -1, -1));
    r.linedefs[0] = line(2, 3, -1, -1);
    r.linedefs[7] = line(4, 1, -1, -1);
    setLevel(r);
    deleteVertex(2);
    EXPECT_EQ(level.vertexes->count(), 4);
    EXPECT_EQ(level.vertexes->at(2)->x, 64);
    EXPECT_EQ(level.vertexes->at(2)->y, 64);
    EXPECT_EQ(level.linedefs->at(7)->startVertex, 2);
    EXPECT_EQ(level.linedefs->at(7)->endVertex, 1);
    EXPECT_EQ(level.linedefs->at(0)->startVertex, 2);  // references to v itself stay
}

TEST_F(LevelEditTest, DeleteSidedefAndDeleteLinedef) {
    struct Case {
        const char* what;
        std::vector<Linedef> lines;
        int sides;
        void (*operation)();
        std::vector<std::pair<int16_t, int16_t>> linesAfter;  // right, left of each linedef
        std::vector<int16_t> sidesAfter;                      // the sector of each sidedef (its old index)
    };
    const Case cases[] = {
        {"a shared sidedef leaves every line that used it",
         {line(0, 1, 0, 1), line(1, 2, 1, 0), line(2, 3, 2, -1)},
         3,
         [] { deleteSidedef(0); },
         {{-1, 1}, {1, -1}, {0, -1}},
         {2, 1}},
        {"deleteLinedef of a line sharing its right side with line 2",
         {line(0, 1, 0, -1), line(0, 1, 1, 2), line(0, 1, 0, 2)},
         4,
         [] { deleteLinedef(0); },
         {{-1, 2}, {1, 2}},
         {3, 1, 2}},
        {"deleteLinedef whose left side is the last sidedef",
         {line(0, 1, 1, 3), line(1, 2, 0, 2)},
         4,
         [] { deleteLinedef(0); },
         {{0, 1}},
         {0, 2}},
        {"deleteLinedef of the last line moves no line",
         {line(0, 1, 0, -1), line(1, 2, 1, -1)},
         2,
         [] { deleteLinedef(1); },
         {{0, -1}},
         {0}},
    };
    for (const Case& c : cases) {
        LevelRecords r;
        r.vertexes = std::vector<Vertex>(4);
        r.linedefs = c.lines;
        for (int16_t i = 0; i < c.sides; ++i) r.sidedefs.push_back(side(i));  // sector = original index
        setLevel(r);
        c.operation();
        EXPECT_EQ(sidesOfLines(), c.linesAfter) << c.what;
        EXPECT_EQ(sectorsOfSides(), c.sidesAfter) << c.what;
        EXPECT_EQ(level.vertexes->count(), 4) << c.what;
    }
}

// Sector 0 on the left, sector 1 in the middle, sector 2 on the right:
//
//   +------+------+------+       line 5: right side faces sector 1
//   |  0   5  1   6  2   |       line 6: right side faces sector 2,
//   +------+------+------+               left side faces sector 1
//
// deleteSector(1) keeps line 5's right side (now without a sector), deletes
// line 6's left side, then moves sector 2 into slot 1.
TEST_F(LevelEditTest, DeleteSectorDetachesRightSidesAndDeletesLeftSides) {
    LevelRecords r;
    r.vertexes = std::vector<Vertex>(8);
    r.sectors = std::vector<Sector>(3);
    r.sectors[2].tag = 22;
    r.linedefs = std::vector<Linedef>(7, line(0, 1, -1, -1));
    r.linedefs[0] = line(0, 1, 0, -1);                                    // faces sector 0
    r.linedefs[5] = line(2, 3, 1, 2);                                     // right faces 1, left faces 0
    r.linedefs[6] = line(4, 5, 3, 4);                                     // right faces 2, left faces 1
    r.sidedefs = {side(0), side(1), side(0), side(2), side(1), side(2)};  // sidedef 5 is used by no line
    setLevel(r);
    deleteSector(1);
    EXPECT_EQ(level.sectors->count(), 2);
    EXPECT_EQ(level.sectors->at(1)->tag, 22);
    // Sidedef 4 (line 6's left) is gone and sidedef 5 moved into its slot.
    EXPECT_EQ(sidesOfLines()[5], (std::pair<int16_t, int16_t>{1, 2}));
    EXPECT_EQ(sidesOfLines()[6], (std::pair<int16_t, int16_t>{3, -1}));
    // Line 5 keeps its right side without a sector; line 6's right side now
    // faces sector 2 at its new index 1; the unused sidedef keeps index 2.
    EXPECT_EQ(sectorsOfSides(), (std::vector<int16_t>{0, -1, 0, 1, 2}));
}

// The level in one line: each linedef as "start-end right/left", then the
// sector of each sidedef, then the number of vertexes.
std::string describeLevel() {
    std::string out;
    for (const Linedef& l : level.linedefs->records())
        out += std::to_string(l.startVertex) + "-" + std::to_string(l.endVertex) + " " +
               std::to_string(l.rightSidedef) + "/" + std::to_string(l.leftSidedef) + "; ";
    out += "|";
    for (const Sidedef& sd : level.sidedefs->records()) out += " " + std::to_string(sd.sector);
    return out + " | " + std::to_string(level.vertexes->count()) + " vertexes";
}

// Records whose indexes point nowhere: linedef 0 names vertex 30000 of 3 and
// sidedef 500 of 2, sidedef 0 names sector 40 of 1. No operation may follow
// such an index; a deletion of a missing record changes nothing.
TEST_F(LevelEditTest, IndexesOutsideTheArraysAreNeverFollowed) {
    const std::string asLoaded = "0-30000 500/1; 2-1 0/-1; | 40 0 | 3 vertexes";
    struct Case {
        const char* what;
        void (*operation)();
        std::string after;
    };
    const Case cases[] = {
        {"deleteLinedef with a missing right side", [] { deleteLinedef(0); }, "2-1 0/-1; | 40 | 3 vertexes"},
        {"deleteSidedef of a missing sidedef", [] { deleteSidedef(500); }, asLoaded},
        {"deleteVertex of a missing vertex", [] { deleteVertex(30000); }, asLoaded},
        {"deleteSector of a missing sector", [] { deleteSector(40); }, asLoaded},
        {"deleteSector past sides naming missing sectors", [] { deleteSector(0); },
         "0-30000 500/-1; 2-1 0/-1; | 40 | 3 vertexes"},
        {"deletions of negative indexes",
         [] {
             deleteThing(-1);
             deleteLinedef(-5);
             deleteVertex(-1);
             deleteSector(-1);
         },
         asLoaded},
        {"deleteVertex re-points past missing vertexes", [] { deleteVertex(0); },
         "0-30000 500/1; 0-1 0/-1; | 40 0 | 2 vertexes"},
    };
    for (const Case& c : cases) {
        LevelRecords r;
        r.vertexes = {{0, 0}, {1, 1}, {2, 2}};
        r.linedefs = {line(0, 30000, 500, 1), line(2, 1, 0, -1)};
        r.sidedefs = {side(40), side(0)};
        r.sectors = std::vector<Sector>(1);
        setLevel(r);
        ASSERT_EQ(describeLevel(), asLoaded);
        c.operation();
        EXPECT_EQ(describeLevel(), c.after) << c.what;
    }
}

TEST_F(LevelEditTest, LevelWithoutArraysIsLeftAlone) {
    resetLevel();
    EXPECT_EQ(addThing(-1, 0, 0), -1);
    EXPECT_EQ(addVertex(0, 0), -1);
    EXPECT_EQ(addSidedef(), -1);
    EXPECT_EQ(addLinedef(0, 1), -1);
    EXPECT_EQ(addSector(), -1);
    deleteThing(0);
    deleteVertex(0);
    deleteSidedef(0);
    deleteLinedef(0);
    deleteSector(0);
    EXPECT_EQ(level.lumpTotal(), 0);
}

}  // namespace
