#include <gtest/gtest.h>

#include <vector>

#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"

namespace {

class SectorModeTest : public ModeTest {};

constexpr COLORREF red = highlightColour;
constexpr COLORREF yellow = normalColour;

//   a ---L0--> b        pixels: a (300,200) b (400,200)
//   ^          ^                d (300,300) c (400,300)
//   L3         L1
//   |          |
//   d <--L2--- c      (L3 runs a->d, L1 c->b, L2 c->d)
//
// Pixels on each line, away from ticks and vertex marks.
constexpr int onL0[] = {320, 200};
constexpr int onL1[] = {400, 280};
constexpr int onL2[] = {320, 300};
constexpr int onL3[] = {300, 280};

Sidedef side(int16_t sector) { return Sidedef{0, 0, "-", "-", "STARTAN", sector}; }

LevelRecords room(std::vector<Linedef> lines, std::vector<Sidedef> sides, int sectors) {
    LevelRecords r;
    r.vertexes = {{0, 0}, {100, 0}, {100, -100}, {0, -100}};
    r.linedefs = std::move(lines);
    r.sidedefs = std::move(sides);
    r.sectors.assign(static_cast<size_t>(sectors), Sector{0, 128, "FLAT1", "CEIL3_5", 160, 0, 0});
    return r;
}

// Sector 0 faces L0's right and L2's right, sector 1 L0's left and L1's
// right; L3's only side has no sector.
LevelRecords twoSectors() {
    return room({{0, 1, 1, 0, 0, 0, 1}, {2, 1, 1, 0, 0, 2, -1}, {2, 3, 1, 0, 0, 3, -1}, {0, 3, 1, 0, 0, 4, -1}},
                {side(0), side(1), side(1), side(0), side(-1)}, 2);
}

struct Step {
    const char* what;
    int x, y;
    int16_t sector;
    bool right;
    std::vector<int16_t> highlight;
    COLORREF l0, l1, l2;
};

// Presses on the same line alternate between its sides; a one-sided line
// always gives its right side; a side without a sector selects none.
TEST_F(SectorModeTest, PressesSelectTheSectorOnEachSide) {
    startWith(twoSectors(), sectorMode);
    const Step steps[] = {
        {"L0 first: its right side, sector 0", 350, 201, 0, true, {0, 2}, red, yellow, red},
        {"L0 again: its left side, sector 1", 350, 201, 1, false, {0, 1}, red, red, yellow},
        {"L0 a third time: right again", 350, 201, 0, true, {0, 2}, red, yellow, red},
        {"L1, another line: right side", 398, 250, 1, true, {0, 1}, red, red, yellow},
        {"L1 again, one-sided: still right", 398, 250, 1, true, {0, 1}, red, red, yellow},
        {"L3: no sector; the red lines go back to normal", 301, 250, -1, true, {0, 1}, yellow, yellow, yellow},
    };
    int refreshes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        mouse(WM_LBUTTONDOWN, step.x, step.y);
        EXPECT_EQ(currentSector, step.sector);
        EXPECT_EQ(sectorSideRight, step.right);
        EXPECT_EQ(highlightList, step.highlight);
        EXPECT_EQ(sectorRefreshes(), ++refreshes);
        EXPECT_EQ(pixel(onL0[0], onL0[1]), step.l0);
        EXPECT_EQ(pixel(onL1[0], onL1[1]), step.l1);
        EXPECT_EQ(pixel(onL2[0], onL2[1]), step.l2);
        EXPECT_FALSE(repaintPending());
    }
    EXPECT_EQ(currentLinedef, 3);
    EXPECT_TRUE(highlightShown);
}

// "+" makes sector 2 and a clockwise trace a, b, c, d, a gives it every
// side facing into the room: L0's right, L1's left (made), L2's right and
// L3's left (which existed and faced no sector).
TEST_F(SectorModeTest, ClockwiseTraceGivesTheNewSectorItsSides) {
    startWith(room({{0, 1, 1, 0, 0, 0, -1}, {2, 1, 1, 0, 0, 1, -1}, {2, 3, 1, 0, 0, 2, -1}, {0, 3, 1, 0, 0, 3, 4}},
                   {side(0), side(0), side(0), side(0), side(-1)}, 2),
              sectorMode);
    plus();
    ASSERT_TRUE(tracingSector);
    ASSERT_EQ(currentSector, 2);
    EXPECT_EQ(sectorRefreshes(), 1) << "the Sector Editor shows the new sector";
    const int corners[][2] = {{300, 200}, {400, 200}, {400, 300}, {300, 300}, {300, 200}};
    for (const auto& corner : corners) mouse(WM_LBUTTONDOWN, corner[0], corner[1]);
    ASSERT_EQ(level.sidedefs->count(), 6);
    const Linedef* l = level.linedefs->at(0);
    EXPECT_EQ(level.sidedefs->at(l[0].rightSidedef)->sector, 2);
    EXPECT_EQ(l[1].leftSidedef, 5) << "made for the trace";
    EXPECT_EQ(level.sidedefs->at(5)->sector, 2);
    EXPECT_EQ(level.sidedefs->at(l[2].rightSidedef)->sector, 2);
    EXPECT_EQ(level.sidedefs->at(4)->sector, 2) << "L3's left side, re-assigned";
    EXPECT_EQ(level.sidedefs->at(1)->sector, 0) << "L1's right side is not traced";
    EXPECT_EQ(l[1].flags, 1) << "a line's flags are not changed";
    EXPECT_EQ(currentLinedef, 3);
    for (const int* p : {onL0, onL1, onL2, onL3}) EXPECT_EQ(pixel(p[0], p[1]), red);

    mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(tracingSector);
    EXPECT_EQ(highlightList, (std::vector<int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(indexFaults(), "");

    // Minus deletes it: the right sides stay without a sector, the left
    // sides that faced it go; sector 1 becomes current.
    minus();
    EXPECT_EQ(level.sectors->count(), 2);
    EXPECT_EQ(level.sidedefs->count(), 4);
    EXPECT_EQ(l[1].leftSidedef, -1);
    EXPECT_EQ(l[3].leftSidedef, -1);
    EXPECT_EQ(level.sidedefs->at(l[0].rightSidedef)->sector, -1);
    EXPECT_EQ(currentSector, 1);
    EXPECT_EQ(currentLinedef, -1);
    EXPECT_TRUE(highlightList.empty()) << "sector 1 has no sides";
    for (const int* p : {onL0, onL1, onL2, onL3}) EXPECT_EQ(pixel(p[0], p[1]), yellow);
    EXPECT_EQ(indexFaults(), "");
    EXPECT_FALSE(repaintPending());
}

// A linedef with both sides in the sector is listed twice.
TEST_F(SectorModeTest, LineWithBothSidesInTheSectorIsListedTwice) {
    startWith(room({{0, 1, 1, 0, 0, 0, 1}}, {side(0), side(0)}, 1), sectorMode);
    mouse(WM_LBUTTONDOWN, 350, 200);
    EXPECT_EQ(highlightList, (std::vector<int16_t>{0, 0}));
}

// Deleting the only sector leaves no current sector and nothing red.
TEST_F(SectorModeTest, DeletingTheOnlySector) {
    startWith(room({{0, 1, 1, 0, 0, 0, 1}}, {side(0), side(0)}, 1), sectorMode);
    mouse(WM_LBUTTONDOWN, 350, 200);
    ASSERT_EQ(pixel(onL0[0], onL0[1]), red);
    minus();
    EXPECT_EQ(currentSector, -1);
    EXPECT_EQ(level.sectors->count(), 0);
    EXPECT_EQ(fieldsOf(*level.linedefs->at(0)), fieldsOf(Linedef{0, 1, 1, 0, 0, 0, -1}));
    EXPECT_EQ(level.sidedefs->at(0)->sector, -1);
    EXPECT_EQ(pixel(onL0[0], onL0[1]), yellow);
    minus();
    EXPECT_EQ(sectorRefreshes(), 2) << "minus with no sector does nothing";
}

// Indexes that name no record: "+" without a SECTORS lump starts no trace; a
// trace whose sector was deleted writes nothing; a side naming a sidedef
// beyond the array gets a new one; a sidedef naming a sector beyond the
// array faces none.
TEST_F(SectorModeTest, IndexesOutsideTheirArraysAreNone) {
    startWith(room({{0, 1, 1, 0, 0, 300, -1}, {1, 2, 1, 0, 0, 0, -1}}, {side(700)}, 1), sectorMode);
    mouse(WM_LBUTTONDOWN, 350, 200);
    EXPECT_EQ(currentSector, -1) << "L0's right side is no sidedef";
    mouse(WM_LBUTTONDOWN, 398, 250);
    EXPECT_EQ(currentSector, -1) << "L1's sidedef names no sector";

    plus();
    mouse(WM_LBUTTONDOWN, 300, 200);
    mouse(WM_LBUTTONDOWN, 400, 200);
    ASSERT_EQ(level.linedefs->at(0)->rightSidedef, 1) << "a new sidedef for the trace";
    EXPECT_EQ(level.sidedefs->at(1)->sector, 1);
    mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(indexFaults(), "sector 700 of 2; ");

    // The trace's sector deleted in the middle: nothing is written for it.
    mouse(WM_LBUTTONDOWN, 350, 200);
    plus();
    minus();
    minus();
    minus();
    ASSERT_EQ(currentSector, -1);
    const int sides = level.sidedefs->count();
    mouse(WM_LBUTTONDOWN, 400, 300);
    mouse(WM_LBUTTONDOWN, 400, 200);
    EXPECT_EQ(level.sidedefs->count(), sides);

    mouse(WM_RBUTTONDOWN, 0, 0);
    level.sectors = nullptr;
    currentSector = -1;
    plus();
    EXPECT_FALSE(tracingSector) << "no sector can be made";
    EXPECT_EQ(currentSector, -1);
}

}  // namespace
