#include "editor/view/pick.h"

#include <gtest/gtest.h>

#include "editor/view/map_draw.h"
#include "tests/editor/view/level_records.h"

namespace {

// Scale 1 and offsets 0 unless a case says otherwise: a map point (x, y) is
// then pixel (x, -y). Loading a level resets the view, so each case loads
// first and then sets the view.
class PickTest : public ::testing::Test {
protected:
    void SetUp() override { resetLevel(); }
    static void view(int16_t offsetX = 0, int16_t offsetY = 0) {
        viewScale = 1;
        viewOffsetX = offsetX;
        viewOffsetY = offsetY;
        thingMarkHalf = 16;
    }
    void TearDown() override {
        resetLevel();
        resetMapDraw();
    }
};

std::vector<Vertex> at(std::initializer_list<Point16> pixels) {
    std::vector<Vertex> v;
    for (Point16 p : pixels) v.push_back({p.x, static_cast<int16_t>(-p.y)});
    return v;
}

// The mark square is half-open, as the paint inverts it: from (x - 3, y - 3)
// inclusive to (x + 3, y + 3) exclusive around a vertex's pixel.
TEST_F(PickTest, MarkSquaresAreHalfOpen) {
    struct Case {
        int16_t px, py;
        bool inside;
    };
    for (const Case c : {Case{97, 97, true}, Case{102, 102, true}, Case{103, 100, false}, Case{100, 103, false},
                         Case{96, 100, false}}) {
        EXPECT_EQ(markContains({100, 100}, vertexMarkHalf, c.px, c.py), c.inside) << c.px << "," << c.py;
    }
}

// The square test comes first: v0, 2 pixels away, holds the pointer in its
// square and wins over v1, 1 pixel away, whose square does not hold it.
// Where no square holds the pointer, the nearest vertex below 1000 pixels.
TEST_F(PickTest, SquareFirstThenNearest) {
    useLevel(at({{97, 100}, {100, 100}}), {});
    view();
    EXPECT_EQ(pickVertex(99, 100), 0);
    EXPECT_EQ(pickVertex(100, 100), 1) << "v0's square ends before 100";
    struct Case {
        int16_t px, py, picked;
    };
    useLevel(at({{0, 0}}), {});
    view();
    for (const Case c : {Case{40, 0, 0}, Case{999, 0, 0}, Case{1000, 0, -1}, Case{600, 799, 0}, Case{600, 800, -1},
                         Case{-32768, -32768, -1}}) {
        EXPECT_EQ(pickVertex(c.px, c.py), c.picked) << c.px << "," << c.py;
    }
}

// Ties go to the lowest index, in both tests.
TEST_F(PickTest, LowestIndexWinsTies) {
    useLevel({}, {}, {{0, 0, 0, 1, 7}, {5, 0, 0, 2, 7}, {0, 0, 0, 3, 7}});
    view();
    EXPECT_EQ(pickThing(3, 0), 0) << "overlapping squares";
    useLevel(at({{100, 0}, {-100, 0}}), {});
    view();
    EXPECT_EQ(pickVertex(0, 0), 0) << "equally near";
    EXPECT_EQ(pickThing(0, 0), -1) << "no thing array left";
}

// The pointer at pixel -23000: vertex 0 lies 10 pixels from it, vertex 1
// 46341 pixels. The far one's squared distance is above 2^31: in 32 bits it
// would wrap below the near one's 100 and win.
TEST_F(PickTest, FarObjectsDoNotWinByOverflow) {
    useLevel(at({{-22990, 0}, {23341, 0}}), {});
    view();
    EXPECT_EQ(pickVertex(-23000, 0), 0);
}

//   L1: a short line near the pointer     L0: a long line through the pointer,
//       whose midpoint is 20 pixels away      with its midpoint 500 pixels away
TEST_F(PickTest, LinedefsByTheirMidpointAlone) {
    useLevel(at({{-500, 0}, {1500, 0}, {10, 20}, {10, 20}}), {{0, 1, 0, 0, 0, 0, -1}, {2, 3, 0, 0, 0, 0, -1}});
    view();
    EXPECT_EQ(pickLinedef(10, 0), 1);
    level.linedefs->at(1)->endVertex = 99;
    EXPECT_EQ(pickLinedef(10, 0), 0) << "a linedef without its vertexes has no midpoint";
    EXPECT_EQ(pickLinedef(-1500, 900), -1);
    level.vertexes = nullptr;
    EXPECT_EQ(pickLinedef(10, 0), -1);
}

// A line from (20000, 0) to (20000, 100) has its middle at (20000, 50); a
// 16-bit sum would put it at (-12768, 50), across the map, and the line L1
// with its middle at (19500, 50) would be picked instead.
TEST_F(PickTest, MidpointsOfFarLinesDoNotWrap) {
    useLevel({{20000, 0}, {20000, 100}, {19500, 0}, {19500, 100}}, {{0, 1, 0, 0, 0, 0, -1}, {2, 3, 0, 0, 0, 0, -1}});
    view();
    viewOffsetX = -19800;  // map x 20000 at pixel 200
    viewOffsetY = -100;    // map y 50 at pixel 50
    EXPECT_EQ(pickLinedef(200, 50), 0);
    EXPECT_EQ(midpoint({20000, 0}, {20000, 100}), (Point16{20000, 50}));
    EXPECT_EQ(midpoint({-30000, -5}, {-30001, 0}), (Point16{-30000, -2})) << "halved toward zero";
}

}  // namespace
