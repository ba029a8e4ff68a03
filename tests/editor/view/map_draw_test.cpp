#include "editor/view/map_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/state/view_state.h"
#include "tests/editor/view/level_records.h"

namespace {

// A 200 x 200 true-colour surface filled with the map's background, with
// the drawing objects the editor makes at start-up.
class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetMapDraw();
        resetLevel();
        normalPen = CreatePen(PS_SOLID, 1, normalColour);
        highlightPen = CreatePen(PS_SOLID, 1, highlightColour);
        erasePen = CreatePen(PS_SOLID, 1, backgroundColour);
        backgroundBrush = CreateSolidBrush(backgroundColour);
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(size, size, 1, 32, nullptr);
        previousBitmap = SelectObject(dc, bitmap);
        clear();
    }
    void TearDown() override {
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        for (HGDIOBJ object : {normalPen, highlightPen, erasePen, backgroundBrush}) DeleteObject(object);
        resetMapDraw();
        resetLevel();
    }
    void clear() {
        const RECT all{0, 0, size, size};
        FillRect(dc, &all, backgroundBrush);
    }
    void paint(int16_t mode) {
        editMode = mode;
        clear();
        paintMap(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

    static constexpr int size = 200;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};

// Scale 1 with map (0, 0) at pixel (100, 100): pixel = (x + 100, 100 - y).
void centreView() {
    viewScale = 1;
    viewOffsetX = 100;
    viewOffsetY = -100;
}

//   (0,64) +
//          |
//   (0,32) +---- tick to (16,32): toward the right side (+x)
//          |
//    (0,0) +
TEST_F(MapDrawTest, SideTickOnlyInLinedefAndSectorMode) {
    useLevel({{0, 0}, {0, 64}}, {{0, 1, 0, 0, 0, 0, -1}});
    centreView();
    struct Case {
        int16_t mode;
        bool tick;
    };
    for (const Case c :
         {Case{thingMode, false}, Case{vertexMode, false}, Case{linedefMode, true}, Case{sectorMode, true}}) {
        SCOPED_TRACE(c.mode);
        paint(c.mode);
        EXPECT_EQ(at(100, 80), normalColour) << "the line from pixel (100,100) up to (100,36)";
        EXPECT_EQ(at(108, 68), c.tick ? normalColour : backgroundColour);
        EXPECT_EQ(at(115, 68), c.tick ? normalColour : backgroundColour);
        EXPECT_EQ(at(116, 68), backgroundColour) << "the tick ends 16 units right of the line";
        EXPECT_EQ(at(99, 68), backgroundColour) << "nothing on the left side";
    }
}

// A 10-unit line has k = 1: the tick is as long as the line.
TEST_F(MapDrawTest, ShortLineHasTickOfItsOwnLength) {
    useLevel({{0, 0}, {0, 10}}, {{0, 1, 0, 0, 0, 0, -1}});
    centreView();
    paint(linedefMode);
    EXPECT_EQ(at(109, 95), normalColour) << "tick from (0,5) to (10,5)";
    EXPECT_EQ(at(110, 95), backgroundColour);
}

// At scale 8 and offsets 0 the map point (80, -80) is pixel (10, 10); a thing
// there is a square of half-side 2 around it, drawn only in thing mode.
TEST_F(MapDrawTest, ThingMarkAroundItsPixel) {
    useLevel({}, {}, {{80, -80, 0, 1, 7}});
    paint(thingMode);
    EXPECT_EQ(thingMarkHalf, 2);
    EXPECT_EQ(at(8, 8), normalColour);
    EXPECT_EQ(at(11, 11), normalColour);
    EXPECT_EQ(at(12, 12), backgroundColour) << "right and bottom edges are outside";
    EXPECT_EQ(at(7, 10), backgroundColour);
    paint(vertexMode);
    EXPECT_EQ(at(10, 10), backgroundColour) << "things show only in thing mode";
}

TEST_F(MapDrawTest, ThingMarkShrinksWithScale) {
    useLevel({}, {}, {{0, 0, 0, 1, 7}});
    const int16_t expected[21] = {0, 16, 8, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int16_t scale = 1; scale <= 20; ++scale) {
        viewScale = scale;
        paint(thingMode);
        EXPECT_EQ(thingMarkHalf, expected[scale]) << "scale " << scale;
    }
}

// Vertex v0 lies on the line v0-v1, whose pixels it inverts back to the
// background; v2 and v3 are close enough for their squares to overlap, and
// where they do the two inversions cancel.
//
//            v2 v3
//
//   v0 ------------------ v1
TEST_F(MapDrawTest, MarksAreInverted) {
    useLevel({{0, 0}, {40, 0}, {3, 30}, {6, 30}}, {{0, 1, 0, 0, 0, 0, -1}});
    centreView();
    paint(vertexMode);
    EXPECT_EQ(at(99, 100), normalColour) << "the square beside the line";
    EXPECT_EQ(at(101, 100), backgroundColour) << "the line inverted back inside the square";
    EXPECT_EQ(at(110, 100), normalColour) << "the line outside the square";
    EXPECT_EQ(at(101, 68), normalColour) << "v2's square alone";
    EXPECT_EQ(at(107, 68), normalColour) << "v3's square alone";
    EXPECT_EQ(at(104, 68), backgroundColour) << "both squares cancel";
    paint(thingMode);
    EXPECT_EQ(at(99, 100), backgroundColour) << "vertexes are not drawn in thing mode";
}

//   (0,40) +
//          | 1
//    (0,0) +------ (40,0)
//              0
TEST_F(MapDrawTest, RedObjectsOfTheActiveMode) {
    useLevel({{0, 0}, {40, 0}, {0, 40}}, {{0, 1, 0, 0, 0, 0, -1}, {0, 2, 0, 0, 0, 0, -1}}, {},
             {{0, 128, "FLAT1", "CEIL1", 160, 0, 0}});
    centreView();
    currentLinedef = 0;
    paint(linedefMode);
    EXPECT_EQ(at(130, 100), highlightColour) << "the current linedef";
    EXPECT_EQ(at(120, 108), highlightColour) << "its tick, toward -y on the map";
    EXPECT_EQ(at(100, 70), normalColour) << "another linedef";
    paint(vertexMode);
    EXPECT_EQ(at(130, 100), normalColour) << "no red outside linedef mode";

    highlightList = {1};
    currentSector = -1;
    paint(sectorMode);
    EXPECT_EQ(at(100, 70), normalColour) << "no current sector: no red";
    currentSector = 0;
    paint(sectorMode);
    EXPECT_EQ(at(100, 70), highlightColour) << "the lines of highlightList";
    EXPECT_EQ(at(130, 100), normalColour);
}

TEST_F(MapDrawTest, WithoutLinesOnlyTheBackground) {
    useLevel({{0, 0}, {40, 0}}, {});
    level.linedefs = nullptr;
    centreView();
    paint(thingMode);
    for (int y = 0; y < size; y += 7)
        for (int x = 0; x < size; x += 7) ASSERT_EQ(at(x, y), backgroundColour) << x << "," << y;
}

// The tick sits at the line's true middle and points to its right side even
// where 16-bit sums of the ends would wrap: a line from (20000, 0) up to
// (20000, 100) ticks at (20000, 50) toward +x; a line from (-20000, 0) to
// (20000, 0), 40000 units long, ticks at (0, 0) toward -y.
TEST_F(MapDrawTest, TicksOfFarAndLongLines) {
    useLevel({{20000, 0}, {20000, 100}}, {{0, 1, 0, 0, 0, 0, -1}});
    viewScale = 1;
    viewOffsetX = -19900;  // map x 20000 at pixel 100
    viewOffsetY = -150;    // map y 50 at pixel 100
    paint(linedefMode);
    EXPECT_EQ(at(108, 100), normalColour);
    EXPECT_EQ(at(92, 100), backgroundColour);

    useLevel({{-20000, 0}, {20000, 0}}, {{0, 1, 0, 0, 0, 0, -1}});
    centreView();
    paint(linedefMode);
    EXPECT_EQ(at(100, 108), normalColour) << "below the line: map -y";
    EXPECT_EQ(at(100, 92), backgroundColour);
}

// Indexes read from a file may be anything; such a linedef draws nothing.
// A vertex near the end of the 16-bit range wraps where the view adds its
// offset, and is drawn wherever the wrapped value lands.
TEST_F(MapDrawTest, BadIndexesDrawNothingAndCoordinatesWrap) {
    useLevel({{0, 0}, {32767, 0}}, {{0, 30000, 0, 0, 0, 0, -1}, {-1, 0, 0, 0, 0, 0, -1}});
    centreView();
    currentLinedef = 0;
    paint(linedefMode);
    for (int y = 0; y < size; y += 3)
        for (int x = 0; x < size; x += 3)
            if (std::abs(x - 100) > 3 || std::abs(y - 100) > 3) {
                ASSERT_EQ(at(x, y), backgroundColour) << x << "," << y;
            }

    // 32767 + 100 wraps to -32669: the line from (100,100) runs off the left edge.
    level.linedefs->at(0)->endVertex = 1;
    paint(thingMode);
    EXPECT_EQ(at(50, 100), normalColour);
    EXPECT_EQ(at(150, 100), backgroundColour);
}

}  // namespace
