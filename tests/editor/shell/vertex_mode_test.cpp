#include <gtest/gtest.h>

#include <vector>

#include "editor/view/button_bar.h"
#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"

namespace {

class VertexModeTest : public ModeTest {};

//   v4 ---L4--> v0 ---L0--> v1        pixels: v4 (200,200) v0 (300,200) v1 (400,200)
//               ^            |                 v3 (300,300) v2 (400,300)
//               L3           L1
//               |            v
//               v3 <--L2--- v2
LevelRecords square() {
    LevelRecords r;
    r.vertexes = {{0, 0}, {100, 0}, {100, -100}, {0, -100}, {-100, 0}};
    r.linedefs = {{0, 1, 1, 0, 0, 0, 5},
                  {1, 2, 1, 0, 0, 1, -1},
                  {2, 3, 1, 0, 0, 2, -1},
                  {3, 0, 1, 0, 0, 3, -1},
                  {4, 0, 1, 0, 0, 4, -1}};
    r.sidedefs.assign(6, Sidedef{0, 0, "-", "-", "STARTAN", 0});
    r.sectors = {{0, 128, "FLAT1", "CEIL3_5", 255, 0, 0}};
    return r;
}

struct Step {
    const char* what;
    UINT message;
    int x, y;
    int16_t current;
    bool dragging;
    std::vector<int16_t> highlight;
    Vertex v0;  // where vertex 0 is after the step
};

// A drag moves the vertex and its lines by inverting them away and back; the
// screen then shows exactly what a full paint would, and no repaint is asked.
TEST_F(VertexModeTest, DragSequence) {
    startWith(square(), vertexMode);
    gridSnap = 1;
    gridSize = 32;
    const Step steps[] = {
        {"press on v0 picks it with its lines", WM_LBUTTONDOWN, 301, 201, 0, true, {0, 3, 4}, {0, 0}},
        {"to (45, 45): snapped toward zero", WM_MOUSEMOVE, 345, 155, 0, true, {0, 3, 4}, {32, 32}},
        {"to (-20, -20): snapped to 0", WM_MOUSEMOVE, 280, 220, 0, true, {0, 3, 4}, {0, 0}},
        {"to (-45, -33)", WM_MOUSEMOVE, 255, 233, 0, true, {0, 3, 4}, {-32, -32}},
        {"release", WM_LBUTTONUP, 255, 233, 0, false, {0, 3, 4}, {-32, -32}},
        {"no drag: the move changes nothing", WM_MOUSEMOVE, 350, 150, 0, false, {0, 3, 4}, {-32, -32}},
        {"press near v2 picks the nearest vertex", WM_LBUTTONDOWN, 420, 320, 2, true, {1, 2}, {-32, -32}},
        {"the double click's second press does nothing", WM_LBUTTONDBLCLK, 420, 320, 2, true, {1, 2}, {-32, -32}},
        {"release", WM_LBUTTONUP, 420, 320, 2, false, {1, 2}, {-32, -32}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        mouse(step.message, step.x, step.y);
        EXPECT_EQ(currentVertex, step.current);
        EXPECT_EQ(dragging, step.dragging);
        EXPECT_EQ(highlightList, step.highlight);
        EXPECT_EQ(level.vertexes->at(0)->x, step.v0.x);
        EXPECT_EQ(level.vertexes->at(0)->y, step.v0.y);
        EXPECT_FALSE(repaintPending());
        EXPECT_TRUE(surfaceMatchesPaint());
    }
    EXPECT_EQ(linedefRefreshes() + thingRefreshes() + sectorRefreshes(), 0) << "nothing is notified";
}

// Without snapping, or with a spacing of 0 or below, the vertex lands on the
// pointer's map point; at scale 8 that moves it in steps of 8.
TEST_F(VertexModeTest, NoSnapWithoutAUsableGrid) {
    struct Case {
        int16_t snap, size;
    };
    for (const Case c : {Case{0, 32}, Case{1, 0}, Case{1, -5}}) {
        SCOPED_TRACE(c.size);
        startWith(square(), vertexMode);
        gridSnap = c.snap;
        gridSize = c.size;
        mouse(WM_LBUTTONDOWN, 300, 200);
        mouse(WM_MOUSEMOVE, 345, 155);
        EXPECT_EQ(level.vertexes->at(0)->x, 45);
        EXPECT_EQ(level.vertexes->at(0)->y, 45);
        EXPECT_TRUE(surfaceMatchesPaint());
        mouse(WM_LBUTTONUP, 345, 155);
    }
    startWith(square(), vertexMode);
    gridSnap = 0;
    viewScale = 8;
    repaint();
    mouse(WM_LBUTTONDOWN, 300, 200);
    ASSERT_TRUE(dragging);
    mouse(WM_MOUSEMOVE, 301, 200);
    const int16_t x1 = level.vertexes->at(currentVertex)->x;
    mouse(WM_MOUSEMOVE, 302, 200);
    EXPECT_EQ(level.vertexes->at(currentVertex)->x - x1, 8);
}

// A right press on v0 deletes its three linedefs (highest index first) with
// their sidedefs, then v0; v4 moves into slot 0. The indexes other state
// holds follow their records: the current linedef 2 is now linedef 0, the
// chain's picks of v0 and v4 become -1 and 0.
TEST_F(VertexModeTest, RightPressDeletesTheVertexWithItsLines) {
    startWith(square(), vertexMode);
    currentLinedef = 2;
    previousPick = 0;
    lastPick = 4;
    mouse(WM_RBUTTONDOWN, 302, 198);
    ASSERT_EQ(level.vertexes->count(), 4);
    ASSERT_EQ(level.linedefs->count(), 2);
    EXPECT_EQ(level.sidedefs->count(), 2);
    EXPECT_EQ(level.sectors->count(), 1) << "sectors stay";
    EXPECT_EQ(fieldsOf(*level.linedefs->at(0)), fieldsOf(Linedef{2, 3, 1, 0, 0, 0, -1}));
    EXPECT_EQ(fieldsOf(*level.linedefs->at(1)), fieldsOf(Linedef{1, 2, 1, 0, 0, 1, -1}));
    EXPECT_EQ(level.vertexes->at(0)->x, -100) << "v4 moved into slot 0";
    EXPECT_EQ(currentVertex, 0);
    EXPECT_EQ(currentLinedef, 0);
    EXPECT_EQ(previousPick, -1);
    EXPECT_EQ(lastPick, 0);
    EXPECT_TRUE(highlightList.empty()) << "its lines are gone";
    EXPECT_EQ(linedefRefreshes(), 1) << "the Linedef Editor reloads what is current now";
    EXPECT_EQ(indexFaults(), "");
    EXPECT_FALSE(repaintPending());
    EXPECT_TRUE(surfaceMatchesPaint());

    // In empty space a vertex is inserted at the pointer, never snapped.
    gridSnap = 1;
    mouse(WM_RBUTTONDOWN, 545, 155);
    ASSERT_EQ(level.vertexes->count(), 5);
    EXPECT_EQ(currentVertex, 4);
    EXPECT_EQ(level.vertexes->at(4)->x, 245);
    EXPECT_EQ(level.vertexes->at(4)->y, 45);
    EXPECT_TRUE(surfaceMatchesPaint());

    // "+" and minus do nothing in this mode.
    plus();
    minus();
    EXPECT_EQ(level.vertexes->count(), 5);
    EXPECT_EQ(level.linedefs->count(), 2);
}

// A drag left over from before the deletion ends: the vertex in the slot is
// another one.
TEST_F(VertexModeTest, DeletionEndsADrag) {
    startWith(square(), vertexMode);
    mouse(WM_LBUTTONDOWN, 400, 300);
    mouse(WM_RBUTTONDOWN, 400, 300);
    EXPECT_FALSE(dragging);
    const Vertex before = *level.vertexes->at(2);
    mouse(WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(level.vertexes->at(2)->x, before.x);
    EXPECT_TRUE(surfaceMatchesPaint());
}

TEST_F(VertexModeTest, NoVertexesNothingHappens) {
    startWith(LevelRecords{}, vertexMode);
    mouse(WM_LBUTTONDOWN, 300, 200);
    EXPECT_FALSE(dragging);
    mouse(WM_MOUSEMOVE, 310, 210);
    EXPECT_EQ(currentVertex, -1);
    level.vertexes = nullptr;
    mouse(WM_RBUTTONDOWN, 300, 200);
    EXPECT_EQ(currentVertex, -1) << "no vertex array: nothing is inserted";
}

}  // namespace
