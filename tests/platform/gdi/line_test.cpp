// Lines: which pixels a line takes, that its last point is left out, and
// that the inverting mix undoes itself wherever the line runs.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdint>
#include <random>

#include "tests/platform/gdi/canvas.h"

namespace {

void drawLines(HDC dc, const std::vector<Segment>& lines) {
    for (const Segment& s : lines) {
        MoveTo(dc, s.x0, s.y0);
        LineTo(dc, s.x1, s.y1);
    }
}

std::vector<Segment> randomLines(std::mt19937& rng, int count, int lo, int hi) {
    std::uniform_int_distribution<int> coordinate(lo, hi);
    std::vector<Segment> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({coordinate(rng), coordinate(rng), coordinate(rng), coordinate(rng)});
    return lines;
}

void fillWithNoise(QImage& image, std::mt19937& rng) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
}

struct LineCase {
    const char* name;
    Segment line;
    const char* picture;
};

// White pen, copy mix, on black 8 x 5.
const LineCase lineCases[] = {
    {"horizontal, end left out",
     {1, 1, 6, 1},
     "........\n"
     ".#####..\n"
     "........\n"
     "........\n"
     "........\n"},
    {"horizontal, leftward",
     {6, 1, 1, 1},
     "........\n"
     "..#####.\n"
     "........\n"
     "........\n"
     "........\n"},
    {"vertical, end left out",
     {2, 0, 2, 4},
     "..#.....\n"
     "..#.....\n"
     "..#.....\n"
     "..#.....\n"
     "........\n"},
    {"diagonal",
     {0, 0, 4, 4},
     "#.......\n"
     ".#......\n"
     "..#.....\n"
     "...#....\n"
     "........\n"},
    {"diagonal up and left",
     {5, 4, 1, 0},
     "........\n"
     "..#.....\n"
     "...#....\n"
     "....#...\n"
     ".....#..\n"},
    {"shallow: y rounds to nearest",
     {0, 0, 5, 2},
     "##......\n"
     "..##....\n"
     "....#...\n"
     "........\n"
     "........\n"},
    {"exact halves round back toward the start",
     {0, 0, 4, 2},
     "##......\n"
     "..##....\n"
     "........\n"
     "........\n"
     "........\n"},
    {"the same line drawn backwards",
     {4, 2, 0, 0},
     "........\n"
     ".##.....\n"
     "...##...\n"
     "........\n"
     "........\n"},
    {"steep",
     {1, 0, 3, 5},
     ".#......\n"
     ".#......\n"
     "..#.....\n"
     "..#.....\n"
     "...#....\n"},
    {"a point-long line draws nothing",
     {3, 3, 3, 3},
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"},
    {"leaving the surface on both sides",
     {-3, 6, 9, 0},
     "........\n"
     ".......#\n"
     ".....##.\n"
     "...##...\n"
     ".##.....\n"},
};

TEST(Lines, TakeTheExpectedPixelsAndLeaveOutTheLastPoint) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 5);
        SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
        drawLines(canvas.dc, {c.line});
        EXPECT_EQ(canvas.picture(), c.picture);
    }
}

// A closed chain: every corner is the end of one line and the start of the
// next, so in an inverting mix each corner is inverted once and shows.
//   (1,1) ---> (6,1)
//     ^          |
//   (1,4) <--- (6,4)
TEST(Lines, AChainPaintsEverySharedPointOnce) {
    Canvas canvas(8, 6);
    SetROP2(canvas.dc, R2_NOT);
    MoveTo(canvas.dc, 1, 1);
    LineTo(canvas.dc, 6, 1);
    LineTo(canvas.dc, 6, 4);
    LineTo(canvas.dc, 1, 4);
    LineTo(canvas.dc, 1, 1);
    EXPECT_EQ(canvas.picture(),
              "........\n"
              ".######.\n"
              ".#....#.\n"
              ".#....#.\n"
              ".######.\n"
              "........\n");
    POINT at{};
    MoveToEx(canvas.dc, 0, 0, &at);
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.y, 1);
}

// The map view draws with the black pen in NOT(pen OR pixel) over its blue
// background: lines show in the background's complement.
TEST(Lines, InvertingMixWithTheBlackPenShowsTheComplement) {
    Canvas canvas(4, 1, RGB(0, 0, 160));
    EXPECT_EQ(SetROP2(canvas.dc, R2_NOTMERGEPEN), R2_COPYPEN);
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 3, 0);
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 95));
    EXPECT_EQ(canvas.at(2, 0), RGB(255, 255, 95));
    EXPECT_EQ(canvas.at(3, 0), RGB(0, 0, 160));
}

TEST(Lines, DrawnTwiceInTheInvertingMixRestoreEveryPixel) {
    std::mt19937 rng(7);
    Canvas canvas(97, 61);
    fillWithNoise(canvas.image(), rng);
    const QImage before = canvas.image().copy();
    SetROP2(canvas.dc, R2_NOTMERGEPEN);
    // All octants, lines inside, crossing and wholly outside the surface,
    // and lines out at 16-bit and 32-bit extremes.
    std::vector<Segment> lines = randomLines(rng, 3000, -40, 140);
    const std::vector<Segment> far = randomLines(rng, 300, -70000, 70000);
    lines.insert(lines.end(), far.begin(), far.end());
    lines.push_back({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    lines.push_back({INT32_MAX, 30, INT32_MIN, 31});
    lines.push_back({40, INT32_MIN, 41, INT32_MAX});
    drawLines(canvas.dc, lines);
    EXPECT_NE(canvas.image(), before);
    drawLines(canvas.dc, lines);
    EXPECT_EQ(canvas.image(), before);
}

TEST(Lines, FarEndpointsGiveTheLineThroughTheSurface) {
    Canvas canvas(5, 5);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    drawLines(canvas.dc,
              {{-1000000, -1000000, 1000000, 1000000}, {INT32_MIN, 4, INT32_MAX, 4}, {4, INT32_MAX, 4, -100000}});
    EXPECT_EQ(canvas.picture(),
              "#...#\n"
              ".#..#\n"
              "..#.#\n"
              "...##\n"
              "#####\n");
}

// A small surface must show exactly the part of each line that a large one
// shows there: cutting a line at the edge never moves its pixels.
TEST(Lines, ClippingNeverMovesAPixel) {
    std::mt19937 rng(11);
    const std::vector<Segment> lines = randomLines(rng, 2000, -1500, 1500);
    Canvas small(37, 23), large(1500, 1500);
    for (Canvas* c : {&small, &large}) {
        SetROP2(c->dc, R2_NOT);
        drawLines(c->dc, lines);
    }
    EXPECT_EQ(small.image(), large.image().copy(0, 0, 37, 23));
}

// A level's worth of lines on a 4K window; the time is printed, not judged.
TEST(Lines, PaintALargeLevelOnA4KSurface) {
    std::mt19937 rng(3);
    Canvas canvas(3840, 2160, RGB(0, 0, 160));
    std::vector<Segment> lines;
    std::uniform_int_distribution<int> x(0, 3839), y(0, 2159), length(-300, 300);
    for (int i = 0; i < 10884; ++i) {
        const int x0 = x(rng), y0 = y(rng);
        lines.push_back({x0, y0, x0 + length(rng), y0 + length(rng)});
    }
    const QImage before = canvas.image().copy();
    SetROP2(canvas.dc, R2_NOTMERGEPEN);
    const auto start = std::chrono::steady_clock::now();
    drawLines(canvas.dc, lines);
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("10884 lines of up to 300 pixels on 3840 x 2160: %.2f ms\n", took.count());
    drawLines(canvas.dc, lines);
    EXPECT_EQ(canvas.image(), before);
}

}  // namespace
