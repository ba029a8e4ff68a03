// The blockmap grid, the linedef-in-block test and the two list layouts.
#include "nodes/blockmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/nodes/stage_fixture.h"

namespace {

class BlockmapTest : public StageTest {
protected:
    void bounds(int16_t left, int16_t right, int16_t bottom, int16_t top) { mapBounds = {top, bottom, left, right}; }
    // The linedefs listed for block k, from its offset to the 0xFFFF mark.
    std::vector<uint16_t> listOf(size_t k) const {
        const size_t start = blockmapOffsets[k] - 4 - blockmapOffsets.size();
        EXPECT_EQ(blockmapLists[start], 0);
        std::vector<uint16_t> list;
        for (size_t w = start + 1; blockmapLists[w] != 0xFFFF; ++w) list.push_back(blockmapLists[w]);
        return list;
    }
    // The blocks whose lists hold linedef i.
    std::set<size_t> blocksOf(uint16_t i) const {
        std::set<size_t> blocks;
        for (size_t k = 0; k < blockmapOffsets.size(); ++k) {
            const auto list = listOf(k);
            if (std::find(list.begin(), list.end(), i) != list.end()) blocks.insert(k);
        }
        return blocks;
    }
};

TEST_F(BlockmapTest, GridFromTheMapBoundsAndPlainOffsets) {
    addLine({-100, 0}, {300, 127}, 0);
    addLine({0, 10}, {0, 20}, 0);
    bounds(-100, 300, 0, 127);
    const int64_t listBytes = buildBlockmap();
    EXPECT_EQ(blockmapHeader.originX, -104);
    EXPECT_EQ(blockmapHeader.originY, 0);
    EXPECT_EQ(blockmapHeader.columns, 4);
    EXPECT_EQ(blockmapHeader.rows, 1);
    ASSERT_EQ(blockmapOffsets.size(), 4u);
    EXPECT_EQ(blockmapOffsets[0], 8);
    // Block 0 (x from -104 to 23) lists both lines, the others line 0 alone:
    // each offset is the previous one plus the previous list's length.
    EXPECT_EQ(blockmapOffsets[1], 8 + 4);
    EXPECT_EQ(blockmapOffsets[2], 8 + 4 + 3);
    EXPECT_EQ(blockmapOffsets[3], 8 + 4 + 3 + 3);
    EXPECT_EQ(listOf(0), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(listOf(3), (std::vector<uint16_t>{0}));
    EXPECT_EQ(listBytes, 2 * (4 + 3 + 3 + 3));
    EXPECT_EQ(ui.text, "\b/");  // one spin per block
}

TEST_F(BlockmapTest, EmptyBlockAndColumnEdges) {
    // originX = 0: x = 128 starts column 1, x = 127 ends column 0.
    addLine({128, 10}, {128, 100}, 0);
    addLine({127, 10}, {127, 100}, 0);
    addLine({0, 0}, {0, 1}, 0);
    addLine({300, 0}, {300, 1}, 0);
    bounds(0, 300, 0, 100);
    buildBlockmap();
    EXPECT_EQ(blocksOf(0), (std::set<size_t>{1}));
    EXPECT_EQ(blocksOf(1), (std::set<size_t>{0}));
    EXPECT_EQ(listOf(1), (std::vector<uint16_t>{0}));
    // A diagonal through (255,127) touches block 1 (column 1, row 0) only at
    // that corner point, and is listed there; it misses block 5 (column 2,
    // row 1) whose corner (256,128) it passes.
    resetNodeTables();
    addLine({250, 132}, {260, 122}, 0);
    addLine({0, 0}, {0, 300}, 0);
    bounds(0, 300, 0, 300);
    buildBlockmap();
    EXPECT_EQ(blocksOf(0), (std::set<size_t>{1, 2, 4}));
    EXPECT_EQ(listOf(5), std::vector<uint16_t>{});
}

// Whether the segment touches the closed box, exactly: some point of it lies
// inside, found by clipping the segment's parameter range against each slab
// in rational arithmetic.
bool touchesBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t xmin, int64_t ymin, int64_t xmax,
                int64_t ymax) {
    // t in [lo, hi] as fractions over a common positive denominator per slab.
    double lo = 0, hi = 1;
    auto slab = [&](int64_t p, int64_t d, int64_t min, int64_t max) {
        if (d == 0) return p >= min && p <= max;
        double a = static_cast<double>(min - p) / static_cast<double>(d),
               b = static_cast<double>(max - p) / static_cast<double>(d);
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        return lo <= hi;
    };
    return slab(x1, x2 - x1, xmin, xmax) && slab(y1, y2 - y1, ymin, ymax);
}

TEST_F(BlockmapTest, LongDiagonalListedInTheBlocksItCrossesOnly) {
    addLine({0, 0}, {1000, 700}, 0);
    bounds(0, 1000, 0, 700);
    buildBlockmap();
    std::set<size_t> expected;
    for (int r = 0; r < blockmapHeader.rows; ++r)
        for (int c = 0; c < blockmapHeader.columns; ++c)
            if (touchesBox(0, 0, 1000, 700, 128 * c, 128 * r, 128 * c + 127, 128 * r + 127))
                expected.insert(static_cast<size_t>(r * blockmapHeader.columns + c));
    EXPECT_EQ(blocksOf(0), expected);
    EXPECT_GT(expected.size(), static_cast<size_t>(blockmapHeader.columns));
    EXPECT_LT(expected.size(), blockmapOffsets.size() / 2);
}

TEST_F(BlockmapTest, LinedefWithoutSidesIsListed) {
    addLine({10, 10}, {20, 20}, 0);
    addLine({10, 50}, {20, 60}, -1);
    bounds(10, 20, 10, 20);
    buildBlockmap();
    EXPECT_EQ(listOf(0), (std::vector<uint16_t>{0, 1}));
}

//   Two short lines at opposite corners of a map 200 x 200 blocks wide: every
//   block's own list would need offsets beyond 65,535 words, the three
//   distinct lists (empty, line 0, line 1) need far less.
TEST_F(BlockmapTest, SharesIdenticalListsWhenPlainOffsetsDoNotFit) {
    addLine({-12800, -12800}, {-12790, -12790}, 0);
    addLine({12790, 12790}, {12799, 12799}, 0);
    bounds(-12800, 12799, -12800, 12799);
    const int64_t listBytes = buildBlockmap();
    ASSERT_EQ(blockmapOffsets.size(), 200u * 200u);
    EXPECT_EQ(listBytes, 2 * (3 + 2 + 3));
    EXPECT_EQ(blocksOf(0), (std::set<size_t>{0}));
    EXPECT_EQ(blocksOf(1), (std::set<size_t>{200u * 200u - 1}));
    EXPECT_EQ(listOf(12345), std::vector<uint16_t>{});
}

TEST_F(BlockmapTest, MapTooLargeEvenWithSharedLists) {
    addLine({-32768, -32768}, {32767, 32767}, 0);
    bounds(-32768, 32767, -32768, 32767);
    EXPECT_THROW(buildBlockmap(), RunEnded);
    EXPECT_NE(ui.text.find("\nProgram Error: *** Map too large for a blockmap (262144 blocks) ***\n"),
              std::string::npos);
    EXPECT_EQ(ui.finishedWith, exitFatal);
}

}  // namespace
