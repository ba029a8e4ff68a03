#include <gtest/gtest.h>

#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"

namespace {

class ThingModeTest : public ModeTest {};

// Six things; 2 and 5 lie 10 units apart, so their 32 x 32 marks (scale 1)
// overlap around pixel (210, 150).
//
//      2 5                  pixel (200,150) (210,150)
//          0      1               (300,200) (400,200)
//          3      4               (300,300) (400,300)
LevelRecords sixThings() {
    LevelRecords r;
    r.things = {{0, 0, 0, 1, 7},    {100, 0, 0, 2, 7},        {-100, 50, 0, 3, 7},
                {0, -100, 0, 4, 7}, {100, -100, 90, 3001, 4}, {-90, 50, 0, 5, 7}};
    return r;
}

struct Step {
    const char* what;
    UINT message;
    int x, y;
    int16_t current;
    int count;
    bool dragging;
    int refreshes;  // UM_REFRESH to the Thing Editor so far
};

// Each step goes through the main window as the mouse sends it; after each,
// the records, the current thing, the drag, the refreshes and the screen are
// checked, and nothing has asked for a full repaint.
TEST_F(ThingModeTest, MessageSequence) {
    startWith(sixThings(), thingMode);
    ASSERT_EQ(thingMarkHalf, 16);
    const Step steps[] = {
        {"press on thing 0 picks it and arms a drag", WM_LBUTTONDOWN, 302, 203, 0, 6, true, 1},
        {"a move drags it to the pointer", WM_MOUSEMOVE, 320, 220, 0, 6, true, 1},
        {"release ends the drag", WM_LBUTTONUP, 320, 220, 0, 6, false, 1},
        {"a move without a drag moves nothing", WM_MOUSEMOVE, 500, 400, 0, 6, false, 1},
        {"press in empty space picks the nearest thing, 4", WM_LBUTTONDOWN, 450, 350, 4, 6, true, 2},
        {"release", WM_LBUTTONUP, 450, 350, 4, 6, false, 2},
        {"a double click's second press does nothing here", WM_LBUTTONDBLCLK, 100, 100, 4, 6, false, 2},
        {"right press on 2 and 5: 2 goes, 5 takes its slot and stays", WM_RBUTTONDOWN, 210, 150, 1, 5, false, 3},
        {"right press in empty space adds a copy of the current thing", WM_RBUTTONDOWN, 500, 100, 5, 6, false, 4},
        {"press on thing 4 at (400,300)", WM_LBUTTONDOWN, 400, 300, 4, 6, true, 5},
        {"right press on it deletes it and ends the drag", WM_RBUTTONDOWN, 400, 300, 3, 5, false, 6},
        {"so a move moves nothing", WM_MOUSEMOVE, 100, 400, 3, 5, false, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        mouse(step.message, step.x, step.y);
        EXPECT_EQ(currentThing, step.current);
        EXPECT_EQ(level.things->count(), step.count);
        EXPECT_EQ(dragging, step.dragging);
        EXPECT_EQ(thingRefreshes(), step.refreshes);
        EXPECT_FALSE(repaintPending());
        EXPECT_TRUE(surfaceMatchesPaint());
    }
    const Thing& moved = *level.things->at(0);
    EXPECT_EQ(moved.x, 20);
    EXPECT_EQ(moved.y, -20);
    EXPECT_EQ(level.things->at(2)->type, 5) << "thing 5 moved into slot 2 and was not tested again";
    // The copy placed at pixel (500, 100) had thing 1's type at that time.
    const Thing* copy = level.things->at(4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(fieldsOf(*copy), fieldsOf(Thing{200, 100, 0, 2, 7}));
}

TEST_F(ThingModeTest, EmptyArrayAndMinus) {
    startWith(LevelRecords{}, thingMode);
    minus();
    EXPECT_EQ(level.things->count(), 0) << "minus on no things does nothing";
    EXPECT_EQ(thingRefreshes(), 0);
    mouse(WM_RBUTTONDOWN, 310, 190);
    ASSERT_EQ(level.things->count(), 1);
    EXPECT_EQ(fieldsOf(*level.things->at(0)), fieldsOf(Thing{10, 10, 0, 1, 7})) << "a type 1 thing for all skills";
    EXPECT_EQ(currentThing, 0);
    EXPECT_EQ(pixel(310, 190), normalColour);
    mouse(WM_LBUTTONDOWN, 310, 190);
    minus();
    EXPECT_EQ(level.things->count(), 0);
    EXPECT_EQ(currentThing, -1);
    EXPECT_EQ(pixel(310, 190), backgroundColour);
    EXPECT_FALSE(dragging) << "the drag ends with its thing";
    mouse(WM_MOUSEMOVE, 320, 180);
    EXPECT_EQ(currentThing, -1);
    EXPECT_TRUE(surfaceMatchesPaint());
}

// Deleting thing 0 of three makes the last one current; a "+" does nothing.
TEST_F(ThingModeTest, MinusOnThingZeroMakesTheLastCurrent) {
    LevelRecords r;
    r.things = {{0, 0, 0, 1, 7}, {40, 0, 0, 2, 7}, {80, 0, 0, 3, 7}};
    startWith(r, thingMode);
    plus();
    EXPECT_EQ(level.things->count(), 3);
    minus();
    EXPECT_EQ(level.things->count(), 2);
    EXPECT_EQ(currentThing, 1);
    EXPECT_EQ(level.things->at(0)->type, 3);
    EXPECT_EQ(thingRefreshes(), 1);
    EXPECT_TRUE(surfaceMatchesPaint());
}

// A stale or failed index is none: nothing is inverted, read or moved.
TEST_F(ThingModeTest, IndexOutsideTheArrayIsNone) {
    LevelRecords r;
    r.things = {{0, 0, 0, 1, 7}};
    startWith(r, thingMode);
    for (int16_t stale : {int16_t{-1}, int16_t{1}, int16_t{300}}) {
        SCOPED_TRACE(stale);
        currentThing = stale;
        minus();
        EXPECT_EQ(level.things->count(), 1);
        dragging = true;
        mouse(WM_MOUSEMOVE, 350, 150);
        EXPECT_FALSE(dragging);
        EXPECT_EQ(level.things->at(0)->x, 0);
        EXPECT_TRUE(surfaceMatchesPaint());
    }
}

// A full array (32767 things, the most 16-bit indexes reach): the add fails,
// and its -1 is none: nothing is inverted, and minus then deletes nothing.
TEST_F(ThingModeTest, FailedAddIsNone) {
    LevelRecords r;
    r.things.assign(32767, Thing{-30000, 30000, 0, 1, 7});
    startWith(r, thingMode);
    mouse(WM_RBUTTONDOWN, 300, 200);
    EXPECT_EQ(level.things->count(), 32767);
    EXPECT_EQ(currentThing, -1);
    EXPECT_EQ(pixel(300, 200), backgroundColour);
    minus();
    EXPECT_EQ(level.things->count(), 32767);
}

// A drag does not survive a mode switch or a new level.
TEST_F(ThingModeTest, ModeSwitchAndLevelResetEndTheDrag) {
    startWith(sixThings(), thingMode);
    mouse(WM_LBUTTONDOWN, 300, 200);
    command(cmVertexMode);
    EXPECT_FALSE(dragging);
    command(cmThingMode);
    mouse(WM_LBUTTONDOWN, 300, 200);
    resetLevel();
    EXPECT_FALSE(dragging);
}

}  // namespace
