// Rectangles: outlines, fills, inversion and pattern blocks.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/platform/gdi/canvas.h"

namespace {

TEST(Rectangles, OutlineWithThePenInsideWithTheBrushRightAndBottomLeftOut) {
    Canvas canvas(7, 5);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(canvas.dc, red);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    Rectangle(canvas.dc, 1, 0, 6, 4);
    EXPECT_EQ(canvas.picture(),
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    EXPECT_EQ(canvas.picture(RGB(255, 0, 0)),
              ".......\n"
              "..###..\n"
              "..###..\n"
              ".......\n"
              ".......\n");
    // Without an outline the figure is one pixel smaller each way.
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    Rectangle(canvas.dc, 6, 4, 3, 1);  // corners in either order
    EXPECT_EQ(canvas.picture(),
              ".#####.\n"
              ".#.###.\n"
              ".#.###.\n"
              ".#####.\n"
              ".......\n");
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

// In an inverting mix each outline pixel flips once, corners included, and
// the hollow brush leaves the inside alone.
TEST(Rectangles, InvertingOutlineFlipsEachPixelOnce) {
    Canvas canvas(6, 4);
    SetROP2(canvas.dc, R2_NOT);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    for (const RECT& r : {RECT{0, 0, 6, 4}, RECT{2, 1, 3, 2}, RECT{4, 1, 5, 3}})
        Rectangle(canvas.dc, r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(canvas.picture(),
              "######\n"
              "#.#.##\n"
              "#...##\n"
              "######\n");
}

TEST(Rectangles, FillRectCopiesTheBrushWhateverTheMix) {
    Canvas canvas(4, 3, RGB(10, 20, 30));
    SetROP2(canvas.dc, R2_XORPEN);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 160));
    const RECT area{1, 1, 9, 9};
    EXPECT_NE(FillRect(canvas.dc, &area, blue), 0);
    EXPECT_EQ(canvas.at(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 0, 160));
    EXPECT_EQ(canvas.at(3, 2), RGB(0, 0, 160));
    const RECT empty{3, 0, 1, 2};
    FillRect(canvas.dc, &empty, blue);
    EXPECT_EQ(canvas.at(2, 0), RGB(10, 20, 30));
    EXPECT_EQ(FillRect(canvas.dc, &area, nullptr), 0);
    DeleteObject(blue);
}

// The editor's vertex and thing marks: a half-open square inverted around a
// point, whose second inversion removes it; overlapping marks cancel.
TEST(Rectangles, InvertRectTwiceRestoresAndOverlapsCancel) {
    Canvas canvas(9, 6, RGB(0, 0, 160));
    const RECT a{1, 1, 5, 5}, b{3, 2, 8, 4};
    InvertRect(canvas.dc, &a);
    InvertRect(canvas.dc, &b);
    EXPECT_EQ(canvas.picture(RGB(255, 255, 95)),
              ".........\n"
              ".####....\n"
              ".##..###.\n"
              ".##..###.\n"
              ".####....\n"
              ".........\n");
    InvertRect(canvas.dc, &a);
    InvertRect(canvas.dc, &b);
    Canvas untouched(9, 6, RGB(0, 0, 160));
    EXPECT_EQ(canvas.image(), untouched.image());
}

TEST(Rectangles, PatBltTakesTheBrushAndRefusesSourceOperations) {
    Canvas canvas(4, 2, RGB(0, 0, 160));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.dc, 3, 0, -2, 1, PATCOPY));  // a negative width reaches left
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 1, 4, 1, DSTINVERT));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(canvas.picture(),
              ".##.\n"
              "....\n");
    EXPECT_EQ(canvas.at(0, 1), RGB(255, 255, 95));
}

}  // namespace
