/*
 * Checks the conversions between map points and window pixels, and the fit of the view to a set of
 * vertexes. The scale and the two offsets are globals that the conversions read, so a test sets
 * them before it calls one. Map y grows upward and pixel y downward, hence the sign changes on y.
 * Expected values include the 16-bit wraps.
 */
#include "editor/state/view_state.h"

#include <gtest/gtest.h>

namespace {

class ViewStateTest : public ::testing::Test {
protected:
    // The view is global state: without the reset, one test's scale and offsets would carry over
    // into the next.
    void TearDown() override { resetViewState(); }
};

TEST_F(ViewStateTest, MapToPixelTruncatesTowardZeroIn16Bits) {
    struct Case {
        int16_t scale, offsetX, offsetY;
        Point16 map, pixel;
    };
    const Case cases[] = {
        {8, 0, 0, {0, 0}, {0, 0}},
        {8, 0, 0, {80, -80}, {10, 10}},
        {8, 0, 0, {-7, 7}, {0, 0}},  // -7 / 8 is 0, not -1
        {8, 0, 0, {7, -7}, {0, 0}},
        {8, 0, 0, {-8, 8}, {-1, -1}},
        {8, 3200, -2400, {0, 0}, {400, 300}},
        {1, 32000, 0, {1000, 0}, {-32536, 0}},  // the sum wraps
        {1, 0, -32768, {0, 0}, {0, -32768}},    // so does the negation
    };
    for (const Case& c : cases) {
        viewScale = c.scale;
        viewOffsetX = c.offsetX;
        viewOffsetY = c.offsetY;
        EXPECT_EQ(mapToPixel(c.map.x, c.map.y), c.pixel) << c.map.x << "," << c.map.y << " at " << c.scale;
    }
}

// Pixel 410 at scale 8 gives 410 * 8 - 3200 = 80.
TEST_F(ViewStateTest, PixelToMapIsTheInverseOnMultiplesOfTheScale) {
    viewScale = 8;
    viewOffsetX = 3200;
    viewOffsetY = -2400;
    EXPECT_EQ(pixelToMap(400, 300), (Point16{0, 0}));
    EXPECT_EQ(pixelToMap(410, 290), (Point16{80, 80}));
    viewScale = 20;
    viewOffsetX = 0;
    viewOffsetY = 0;
    EXPECT_EQ(pixelToMap(2000, 0), (Point16{-25536, 0}));  // 40000 wraps
}

// The box's middle is subtracted from 3200 and -2400. In the last case 62000 wraps to -3536, half
// of that is -1768, and 3200 + 1768 = 4968.
TEST_F(ViewStateTest, FitViewCentresTheBoundingBox) {
    struct Case {
        const char* what;
        std::vector<Vertex> vertexes;
        int16_t offsetX, offsetY;
    };
    const Case cases[] = {
        {"no vertexes put map point (0, 0) at the reference pixel", {}, 3200, -2400},
        {"a box from (-1000, -500) to (3000, 1500)", {{3000, -500}, {-1000, 1500}, {0, 0}}, 2200, -2900},
        {"an odd sum halves toward zero", {{1, 1}, {2, 2}}, 3199, -2401},
        {"a sum past 32767 wraps", {{30000, 0}, {32000, 0}}, 4968, -2400},
    };
    for (const Case& c : cases) {
        // A scale other than 8, so the check below passes only if fitView sets it.
        viewScale = 3;
        fitView(c.vertexes);
        EXPECT_EQ(viewScale, 8) << c.what;
        EXPECT_EQ(viewOffsetX, c.offsetX) << c.what;
        EXPECT_EQ(viewOffsetY, c.offsetY) << c.what;
    }
}

}  // namespace

namespace {

// The division by the scale is done by a multiplication: it must truncate
// toward zero exactly as a division does, for every 16-bit value and scale.
TEST_F(ViewStateTest, MapToPixelDividesExactlyAtEveryScale) {
    viewOffsetX = viewOffsetY = 0;
    for (int16_t scale = 1; scale <= 20; ++scale) {
        viewScale = scale;
        // n is an int because an int16_t could never exceed 32767 to end the loop.
        for (int n = -32768; n <= 32767; ++n) {
            const auto v = static_cast<int16_t>(n);
            // y gets -n, so its negation gives n again; 32768 does not fit, but -32768 negates to
            // itself.
            const Point16 p = mapToPixel(v, static_cast<int16_t>(-n == 32768 ? -32768 : -n));
            ASSERT_EQ(p.x, n / scale) << n << " / " << scale;
            ASSERT_EQ(p.y, n / scale) << "-(" << -n << ") / " << scale;
        }
    }
}

}  // namespace
