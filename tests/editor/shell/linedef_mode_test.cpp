#include <gtest/gtest.h>

#include <string>

#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"

namespace {

class LinedefModeTest : public ModeTest {};

//   v0 ---L0--> v1        pixels: v0 (300,200) v1 (400,200)
//                ^                v3 (300,300) v2 (400,300)
//                L1
//                |
//   v3          v2
LevelRecords twoLines() {
    LevelRecords r;
    r.vertexes = {{0, 0}, {100, 0}, {100, -100}, {0, -100}};
    r.linedefs = {{0, 1, 1, 0, 0, 0, -1}, {2, 1, 1, 0, 0, 1, -1}};
    r.sidedefs.assign(2, Sidedef{0, 0, "-", "-", "STARTAN", -1});
    return r;
}

// A pixel on a line, away from its tick and the vertex marks, and the colour
// it should show.
struct Sample {
    int x, y;
    COLORREF colour;
};

struct Step {
    const char* what;
    UINT message;  // UM_ADD and UM_DELETE as the Zoom/Pan window sends them
    int x, y;
    int16_t current;
    int count;
    bool chain;
    int refreshes;  // UM_REFRESH to the Linedef Editor so far
    Sample sample;
};

constexpr COLORREF red = highlightColour;
constexpr COLORREF yellow = normalColour;

// Selecting, then a chain v0, v3, v3, v3, v2, v1, then its end. The chain's
// lines are L2 = v0->v3, L3 = v3->v3 (length 0) and L4 = v3->v2.
TEST_F(LinedefModeTest, MessageSequence) {
    startWith(twoLines(), linedefMode);
    ASSERT_EQ(pixel(320, 200), red) << "the current linedef after a paint";
    const Step steps[] = {
        {"press near L1's midpoint selects it", WM_LBUTTONDOWN, 405, 255, 1, 2, false, 1, {400, 280, red}},
        {"and L0 goes back to normal", WM_MOUSEMOVE, 0, 0, 1, 2, false, 1, {320, 200, yellow}},
        {"+ begins a chain; L1 goes back to normal", UM_ADD, 0, 0, 1, 2, true, 1, {400, 280, yellow}},
        {"the first pick only records v0", WM_LBUTTONDOWN, 301, 201, 1, 2, true, 1, {320, 200, yellow}},
        {"v3 adds L2 = v0->v3, in red", WM_LBUTTONDOWN, 300, 300, 2, 3, true, 2, {300, 230, red}},
        {"v3 again adds L3 of length 0", WM_LBUTTONDOWN, 300, 300, 3, 4, true, 3, {300, 230, red}},
        {"v3 a third time: joined already, nothing", WM_LBUTTONDOWN, 300, 300, -1, 4, true, 4, {300, 230, red}},
        {"v2 adds L4 = v3->v2", WM_LBUTTONDOWN, 398, 302, 4, 5, true, 5, {330, 300, red}},
        {"v1: L1 runs v2->v1 already, nothing", WM_LBUTTONDOWN, 400, 200, -1, 5, true, 6, {330, 300, red}},
        {"a double click shows the Linedef Editor, picks nothing",
         WM_LBUTTONDBLCLK,
         300,
         200,
         -1,
         5,
         true,
         6,
         {330, 300, red}},
        {"right press ends the chain: its lines turn normal",
         WM_RBUTTONDOWN,
         0,
         0,
         -1,
         5,
         false,
         6,
         {330, 300, yellow}},
        {"so do the chain's earlier lines", WM_MOUSEMOVE, 0, 0, -1, 5, false, 6, {300, 230, yellow}},
        {"minus with no current linedef does nothing", UM_DELETE, 0, 0, -1, 5, false, 6, {330, 300, yellow}},
        {"a press far from every midpoint keeps the selection",
         WM_LBUTTONDOWN,
         2000,
         2000,
         -1,
         5,
         false,
         6,
         {330, 300, yellow}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.message == UM_ADD)
            plus();
        else if (step.message == UM_DELETE)
            minus();
        else
            mouse(step.message, step.x, step.y);
        EXPECT_EQ(currentLinedef, step.current);
        EXPECT_EQ(level.linedefs->count(), step.count);
        EXPECT_EQ(drawingLines, step.chain);
        EXPECT_EQ(linedefRefreshes(), step.refreshes);
        EXPECT_EQ(pixel(step.sample.x, step.sample.y), step.sample.colour);
        EXPECT_FALSE(repaintPending());
    }
    EXPECT_TRUE(IsWindowVisible(linedefEditorWindow));
    EXPECT_EQ(fieldsOf(*level.linedefs->at(2)), fieldsOf(Linedef{0, 3, 1, 0, 0, 2, -1}));
    EXPECT_EQ(fieldsOf(*level.linedefs->at(3)), fieldsOf(Linedef{3, 3, 1, 0, 0, 3, -1}));
    EXPECT_EQ(fieldsOf(*level.linedefs->at(4)), fieldsOf(Linedef{3, 2, 1, 0, 0, 4, -1}));
    ASSERT_EQ(level.sidedefs->count(), 5);
    EXPECT_EQ(std::string(level.sidedefs->at(4)->middleTexture, 8), "STARTAN3");
    EXPECT_EQ(level.sidedefs->at(4)->sector, -1);
}

//   v0 --L0--> v1 --L1--> v2 --L2--> v3     pixels y 200, x 300 to 450
LevelRecords threeInARow() {
    LevelRecords r;
    r.vertexes = {{0, 0}, {50, 0}, {100, 0}, {150, 0}};
    r.linedefs = {{0, 1, 1, 0, 0, 0, -1}, {1, 2, 1, 0, 0, 1, -1}, {2, 3, 1, 0, 0, 2, -1}};
    r.sidedefs.assign(3, Sidedef{0, 0, "-", "-", "STARTAN", -1});
    return r;
}

// Minus with L0 current: L0 and its sidedef go, L2 takes slot 0, and the
// last one, now 1, becomes current and red. L0's pixels are wiped out.
TEST_F(LinedefModeTest, MinusDeletesTheCurrentLinedef) {
    startWith(threeInARow(), linedefMode);
    minus();
    ASSERT_EQ(level.linedefs->count(), 2);
    EXPECT_EQ(level.sidedefs->count(), 2);
    EXPECT_EQ(fieldsOf(*level.linedefs->at(0)), fieldsOf(Linedef{2, 3, 1, 0, 0, 0, -1}));
    EXPECT_EQ(currentLinedef, 1);
    EXPECT_EQ(linedefRefreshes(), 1);
    EXPECT_EQ(pixel(320, 200), backgroundColour);
    EXPECT_EQ(pixel(370, 200), red) << "L1, now current";
    EXPECT_EQ(pixel(420, 200), yellow);
    EXPECT_EQ(level.vertexes->count(), 4) << "vertexes stay";
    EXPECT_FALSE(repaintPending());
}

// A chain begun with no current linedef still returns its lines to the
// normal colour when it ends, except the current one; a second "+" starts
// again from the next vertex, and the lines of both parts count as the chain.
TEST_F(LinedefModeTest, ChainEndRedrawsTheChainsOwnLines) {
    startWith(threeInARow(), linedefMode);
    mouse(WM_LBUTTONDOWN, 2000, 2000);
    currentLinedef = -1;
    repaint();
    plus();
    mouse(WM_LBUTTONDOWN, 300, 200);  // v0
    mouse(WM_LBUTTONDOWN, 300, 300);  // nearest v0 again: length 0
    mouse(WM_LBUTTONDOWN, 450, 200);  // v3: L4 = v0->v3
    plus();
    mouse(WM_LBUTTONDOWN, 350, 200);  // v1
    mouse(WM_LBUTTONDOWN, 450, 200);  // v3: L5 = v1->v3
    ASSERT_EQ(level.linedefs->count(), 6);
    EXPECT_EQ(rememberedLinedef, 4) << "the linedef current at the second +";
    mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(currentLinedef, 5);
    EXPECT_FALSE(drawingLines);
    // L4 (v0->v3) covers L5 (v1->v3) from x 350 to 450; L5, current, stays red.
    EXPECT_EQ(pixel(320, 200), yellow) << "L4 back to normal";
    EXPECT_EQ(pixel(420, 200), red) << "L5 is current";
}

// The current linedef may be stale (vertex mode deleted lines): it is none.
TEST_F(LinedefModeTest, StaleCurrentLinedefIsNone) {
    startWith(threeInARow(), linedefMode);
    currentLinedef = 7;
    minus();
    EXPECT_EQ(level.linedefs->count(), 3);
    mouse(WM_LBUTTONDOWN, 370, 200);
    EXPECT_EQ(currentLinedef, 1);
    level.linedefs = nullptr;
    plus();
    mouse(WM_LBUTTONDOWN, 300, 200);
    EXPECT_EQ(previousPick, -1) << "no linedef array: chain presses do nothing";
}

}  // namespace
