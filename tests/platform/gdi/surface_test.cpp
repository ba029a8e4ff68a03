// A window's context: reported changes, resizing in place, the paint clip,
// and release.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <random>

#include "tests/platform/gdi/canvas.h"

namespace {

// The areas are half-open and taken as a union, so a pixel on a right or bottom edge needs another
// area to cover it. An empty list covers nothing.
bool covered(const std::vector<RECT>& areas, int x, int y) {
    for (const RECT& r : areas)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

TEST(Surface, ReportedChangesCoverEveryTouchedPixel) {
    std::mt19937 rng(5);
    // The range runs past the 41 by 29 canvas on both sides, so shapes get clipped, miss the
    // canvas altogether or arrive with their corners reversed.
    std::uniform_int_distribution<int> c(-20, 60);
    Canvas canvas(41, 29), other(16, 16, RGB(200, 100, 50));
    SetROP2(canvas.dc, R2_NOT);
    const std::function<void()> drawings[] = {
        [&] {
            MoveTo(canvas.dc, c(rng), c(rng));
            LineTo(canvas.dc, c(rng), c(rng));
        },
        [&] { Rectangle(canvas.dc, c(rng), c(rng), c(rng), c(rng)); },
        [&] {
            const RECT r{c(rng), c(rng), c(rng), c(rng)};
            InvertRect(canvas.dc, &r);
        },
        [&] { PatBlt(canvas.dc, c(rng), c(rng), c(rng), c(rng), DSTINVERT); },
        [&] { BitBlt(canvas.dc, c(rng), c(rng), c(rng), c(rng), other.dc, c(rng) / 4, c(rng) / 4, SRCINVERT); },
        [&] { SetPixel(canvas.dc, c(rng), c(rng), RGB(1, 2, 3)); },
    };
    int changedCalls = 0;
    for (int i = 0; i < 3000; ++i) {
        // The deep copy keeps the old pixels apart from the ones the context draws into.
        const QImage before = canvas.image().copy();
        // Clearing first makes the list speak for this one drawing, so an earlier report cannot
        // hide a missing one.
        canvas.changes.clear();
        drawings[static_cast<size_t>(i) % std::size(drawings)]();
        for (const RECT& r : canvas.changes) {
            EXPECT_LT(r.left, r.right);
            EXPECT_LT(r.top, r.bottom);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 41 && r.bottom <= 29);
        }
        if (canvas.image() != before) ++changedCalls;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 41; ++x)
                if (canvas.image().pixel(x, y) != before.pixel(x, y)) {
                    // The check runs one way: a report may be larger than the change, but no
                    // changed pixel may lie outside it. The printed i modulo 6 tells which drawing
                    // failed.
                    ASSERT_TRUE(covered(canvas.changes, x, y)) << i;
                }
    }
    // A drawing that changes nothing passes the coverage check trivially, so a good share of the
    // 3000 must really change pixels.
    EXPECT_GT(changedCalls, 1000);
}

// The window replaces the image's contents in place: same object, new size,
// old pixels at the top left.
TEST(Surface, DrawsOnTheResizedImage) {
    Canvas canvas(4, 3);
    SetPixel(canvas.dc, 3, 2, RGB(9, 9, 9));
    // The assignment gives the same QImage object new pixel storage, so the context has to be told
    // before it draws again.
    canvas.image() = canvas.image().copy(0, 0, 10, 8);
    gdiSurfaceResized(canvas.dc);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(9, 9, 9));
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    MoveTo(canvas.dc, 0, 7);
    // Row 7 exists only in the enlarged image. The end point is left out, so the line stops at
    // column 9, the last one.
    LineTo(canvas.dc, 10, 7);
    EXPECT_EQ(canvas.at(9, 7), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 7), CLR_INVALID);
    canvas.image() = canvas.image().copy(0, 0, 2, 2);
    gdiSurfaceResized(canvas.dc);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), CLR_INVALID);
    MoveTo(canvas.dc, 9, 9);
    // Both ends lie outside the 2 by 2 image, yet the diagonal still has to pass through (1, 1)
    // and (0, 0).
    LineTo(canvas.dc, -5, -5);
    EXPECT_EQ(canvas.picture(), "#.\n.#\n");
}

// Begin-paint limits drawing to the update area, so an inverting paint over
// the whole map leaves the pixels outside that area as they are.
TEST(Surface, TheClipKeepsDrawingInsideTheUpdateArea) {
    Canvas canvas(8, 4);
    const RECT update{2, 1, 6, 3};
    gdiSetClipRect(canvas.dc, &update);
    SetROP2(canvas.dc, R2_NOT);
    MoveTo(canvas.dc, 0, 1);
    LineTo(canvas.dc, 8, 1);
    const RECT all{0, 0, 8, 4};
    // Row 1 was already inverted by the line between columns 2 and 5, so it turns black again and
    // row 2 alone stays white.
    InvertRect(canvas.dc, &all);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), CLR_INVALID);
    EXPECT_EQ(canvas.picture(),
              "........\n"
              "........\n"
              "..####..\n"
              "........\n");
    for (const RECT& r : canvas.changes) EXPECT_TRUE(r.left >= 2 && r.right <= 6 && r.top >= 1 && r.bottom <= 3);
    gdiSetClipRect(canvas.dc, nullptr);
    InvertRect(canvas.dc, &all);
    EXPECT_EQ(canvas.picture(),
              "########\n"
              "########\n"
              "##....##\n"
              "########\n");
}

TEST(Surface, AReleasedContextIsRefused) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(0);
    HDC dc = gdiCreateSurfaceDC(&image, nullptr, nullptr);
    EXPECT_FALSE(DeleteDC(dc)) << "the window releases its own context";
    // The refused DeleteDC must leave the context working.
    EXPECT_TRUE(LineTo(dc, 2, 2));
    gdiReleaseSurfaceDC(dc);
    EXPECT_FALSE(LineTo(dc, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), nullptr);
    // Releasing the same handle again has to be harmless.
    gdiReleaseSurfaceDC(dc);
}

}  // namespace
