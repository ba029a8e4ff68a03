// Seg creation, the side test, crossing points and the division of a list.
#include "nodes/partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "nodes/geometry.h"
#include "nodes/segs.h"
#include "nodes/worker_pool.h"
#include "tests/nodes/stage_fixture.h"

namespace {

using PartitionTest = StageTest;

TEST(SegAngleTest, BinaryAnglesTruncateAndWrap) {
    struct Case {
        int32_t dx, dy;
        uint16_t angle;
    } cases[] = {
        {64, 0, 0},      {0, 64, 16384},    {-64, 0, 32768},
        {0, -64, 49152}, {1000, -1, 65525}, {20000, -1, 65535},  // a hair south of east: never 65536
    };
    for (const Case& c : cases) EXPECT_EQ(segAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST_F(PartitionTest, CreatesRightThenLeftSegPerLinedef) {
    addLine({0, 0}, {64, 0}, 0);     // one-sided
    addLine({0, 0}, {0, 64}, 0, 1);  // two-sided
    addLine({5, 5}, {9, 9}, -1);     // no side: no seg
    const SegList list = createSegs();
    ASSERT_EQ(list.size(), 3u);
    const WorkSeg& a = list[0];
    EXPECT_EQ(a.angle, 0);
    EXPECT_EQ(a.direction, 0);
    EXPECT_EQ(a.offset, 0);
    EXPECT_EQ(a.x2, 64);
    const WorkSeg& b = list[1];
    const WorkSeg& c = list[2];
    EXPECT_EQ(b.angle, 16384);
    EXPECT_EQ(b.direction, 0);
    EXPECT_EQ(c.angle, 49152);
    EXPECT_EQ(c.direction, 1);
    EXPECT_EQ(c.startVertex, b.endVertex);
    EXPECT_EQ(c.endVertex, b.startVertex);
    EXPECT_EQ(ui.text, "Creating Segs ..........\n");
}

//   partition (0,0) -> (10,0), east; segs crossing it from below at x = 5
//
//          S2 (5,10)
//           |
//   P1 -----+------ P2      y = 0
//           |
//          S1 (5,-1) ... (5,-10)
TEST(ClassifySegTest, EndsWithinTwoUnitsOfTheCutCountAsOnTheLine) {
    const PartitionLine line = partitionLine({0, 0, 10, 0});
    struct Case {
        SegEnds seg;
        int flags;
    } cases[] = {
        {{5, -1, 5, 10}, startOn | endLeft},     // start 1 unit from the cut: not cut
        {{5, -10, 5, 1}, startRight | endOn},    // end 1 unit from the cut
        {{5, -2, 5, 10}, startRight | endLeft},  // exactly 2 units: cut
        {{5, -1, 5, 1}, startOn | endOn},        // both ends near: counts as collinear
        {{1, 3, 9, 4}, startLeft | endLeft},     // wholly left (north of an east-pointing line)
        {{2, 0, 8, 0}, startOn | endOn},         // on the line
    };
    for (const Case& c : cases) {
        const int flags = classifySeg(line, c.seg);
        EXPECT_EQ(flags, c.flags) << c.seg.x1 << "," << c.seg.y1 << " " << c.seg.x2 << "," << c.seg.y2;
    }
    EXPECT_TRUE(isCut(startRight | endLeft));
    EXPECT_FALSE(isCut(startOn | endLeft));
}

// Counting skips the crossing point when neither end can be near it: the
// flags are those worked out with the point, for random crossings all over
// the plane, near its edges, nearly parallel to the line and ending near it.
TEST(ClassifySegTest, CountingWithoutTheCutPointGivesTheSameFlags) {
    std::mt19937 random(21);
    std::uniform_int_distribution<int32_t> anywhere(-32768, 32767), edge(-32768, -32760), near(-4, 4);
    int crossings = 0, nearEnds = 0;
    for (int round = 0; round < 200000; ++round) {
        const int kind = round % 4;
        auto coordinate = [&] { return kind == 1 && random() % 2 ? edge(random) : anywhere(random); };
        const SegEnds p{coordinate(), coordinate(), coordinate(), coordinate()};
        if (p.x1 == p.x2 && p.y1 == p.y2) continue;
        const PartitionLine line = partitionLine(p);
        SegEnds s{coordinate(), coordinate(), coordinate(), coordinate()};
        if (kind == 2) {  // nearly parallel: the line's direction, shifted and bent a little
            s = {p.x1 + near(random), p.y1 + near(random), p.x2 + near(random), p.y2 + near(random)};
            s = {std::clamp(s.x1, -32768, 32767), std::clamp(s.y1, -32768, 32767), std::clamp(s.x2, -32768, 32767),
                 std::clamp(s.y2, -32768, 32767)};
        } else if (kind == 3) {  // an end a few units from the crossing
            const Point i = intersect(line, s);
            s.x1 = std::clamp(i.x + near(random), -32768, 32767);
            s.y1 = std::clamp(i.y + near(random), -32768, 32767);
        }
        Point cut{};
        const int withPoint = classifySeg(line, s, &cut);
        const int64_t d1 = sideValue(line, s.x1, s.y1), d2 = sideValue(line, s.x2, s.y2);
        if ((d1 < 0) == (d2 > 0) && d1 != 0 && d2 != 0) {
            ++crossings;
            if (!isCut(withPoint)) ++nearEnds;
        }
        ASSERT_EQ(classifySeg(line, s), withPoint) << round;
    }
    EXPECT_GT(crossings, 50000);
    EXPECT_GT(nearEnds, 1000);  // ends counted as on the line were met
}

TEST(IntersectTest, RoundsHalvesAwayFromZero) {
    const PartitionLine line = partitionLine({0, 0, 10, 0});
    const Point up = intersect(line, {2, -1, 3, 1});      // crosses at x = 2.5
    const Point down = intersect(line, {-3, -1, -2, 1});  // crosses at x = -2.5
    EXPECT_EQ(up.x, 3);
    EXPECT_EQ(down.x, -3);
    EXPECT_EQ(up.y, 0);
    // A vertical partition and a horizontal seg meet without arithmetic.
    const Point p = intersect(partitionLine({7, -5, 7, 5}), {0, 3, 10, 3});
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 3);
}

TEST(SideValueTest, ExactBeyondSixteenBitDifferences) {
    // Differences of 65,535 overflow a 32-bit product difference.
    const PartitionLine line = partitionLine({-32768, -32768, 32767, 32767});
    EXPECT_GT(sideValue(line, 32767, -32768), 0);
    EXPECT_LT(sideValue(line, -32768, 32767), 0);
    EXPECT_EQ(sideValue(line, 0, 0) + sideValue(line, -1, -1), -sideValue(line, 0, -1) - sideValue(line, -1, 0));
}

//   L1 (5,-5) -> (5,5), drawn first so that it is the partition
//   L0 (0,0) -> (10,0), cut at (5,0)
//
//            (5,5)
//              |
//   (0,0) -----+----- (10,0)
//              |
//            (5,-5)
TEST_F(PartitionTest, CutSegKeepsItsStartAndAddsAVertex) {
    const int32_t vertical = addLine({5, -5}, {5, 5}, 0);
    const int32_t horizontal = addLine({0, 0}, {10, 0}, 0);
    cutCount = 0;
    const Division d = divideSegs(createSegs());
    ASSERT_EQ(d.cuts.size(), 1u);
    EXPECT_EQ(d.cuts[0].at, (Vertex{5, 0}));
    EXPECT_EQ(d.cuts[0].step, 1u);  // the second seg walked
    EXPECT_EQ(d.cuts[0].vertex, 0);
    ASSERT_EQ(d.left.size(), 1u);
    ASSERT_EQ(d.right.size(), 2u);
    const WorkSeg& start = d.left[0];
    const WorkSeg& piece = d.right[1];
    EXPECT_EQ(d.right[0].linedef, vertical);
    EXPECT_EQ(start.linedef, horizontal);
    EXPECT_EQ(vertexOf(start.startVertex), (Vertex{0, 0}));
    EXPECT_EQ(start.endVertex, cutVertexReference(0));
    EXPECT_EQ(start.x2, 5);
    EXPECT_EQ(piece.startVertex, cutVertexReference(0));
    EXPECT_EQ(piece.x1, 5);
    EXPECT_EQ(vertexOf(piece.endVertex), (Vertex{10, 0}));
    EXPECT_EQ(piece.linedef, horizontal);
    EXPECT_EQ(piece.angle, start.angle);
    EXPECT_EQ(piece.direction, 0);
    EXPECT_EQ(piece.offset, 5);
    EXPECT_EQ(vertexes.size(), 4u);  // cut vertexes join the table when the tree is numbered
}

TEST_F(PartitionTest, SplitOffsetOfABackSegCountsFromTheLinedefsEnd) {
    // Linedef (0,0) -> (100,0); its back seg runs (100,0) -> (0,0). The piece
    // made by a cut at (40,0) runs (40,0) -> (0,0), 60 units into that side.
    addLine({0, 0}, {100, 0}, 0, 0);
    bool trouble = true;
    EXPECT_EQ(splitOffset({cutVertexReference(0), 0, 32768, 0, 1, 0, 40, 0, 0, 0}, trouble), 60);
    EXPECT_FALSE(trouble);
    // A cut on the side's first vertex cannot be measured.
    EXPECT_EQ(splitOffset({cutVertexReference(1), 1, 0, 0, 0, 0, 0, 0, 100, 0}, trouble), 0);
    EXPECT_TRUE(trouble);
}

//   Two collinear one-sided linedefs on y = 0, drawn opposite ways:
//
//   A (0,0) -> (64,0)            B (192,0) <- (128,0)   (B starts at (192,0))
//
//   Both segs have direction 0, but B runs against A: it goes to A's left.
TEST_F(PartitionTest, CollinearSegRunningTheOtherWayGoesLeft) {
    const int32_t a = addLine({0, 0}, {64, 0}, 0);
    const int32_t b = addLine({192, 0}, {128, 0}, 1);
    const Division d = divideSegs(createSegs());
    ASSERT_EQ(d.right.size(), 1u);
    ASSERT_EQ(d.left.size(), 1u);
    EXPECT_EQ(d.right[0].linedef, a);
    EXPECT_EQ(d.left[0].linedef, b);
}

//   The same line with B drawn the same way as A, and the back side of A:
//   B's seg goes right, A's back seg (running west) goes left.
TEST_F(PartitionTest, CollinearSegRunningTheSameWayGoesRight) {
    addLine({0, 0}, {64, 0}, 0, 1);
    const int32_t b = addLine({128, 0}, {192, 0}, 2);
    const Division d = divideSegs(createSegs());
    ASSERT_EQ(d.right.size(), 2u);
    ASSERT_EQ(d.left.size(), 1u);
    EXPECT_EQ(d.right[0].linedef, 0);
    EXPECT_EQ(d.right[0].direction, 0);
    EXPECT_EQ(d.right[1].linedef, b);
    EXPECT_EQ(d.left[0].linedef, 0);
    EXPECT_EQ(d.left[0].direction, 1);
}

//   Three parallel walls facing south. W0 has nothing on its left and cannot
//   win; W1 and W2 both cost 2 (no cut, larger side 2): the earlier, W1, wins.
//
//   (0,20) ------> (64,20)     W0
//   (0,10) ------> (64,10)     W1
//   (0,0)  ------> (64,0)      W2
TEST_F(PartitionTest, LowestCostThenEarliestCandidate) {
    addLine({0, 20}, {64, 20}, 0);
    const int32_t middle = addLine({0, 10}, {64, 10}, 0);
    addLine({0, 0}, {64, 0}, 0);
    const SegList all = createSegs();
    EXPECT_EQ(all[choosePartition(all)].linedef, middle);
}

// The partition rule counted plainly: every seg against every candidate.
size_t plainChoice(const SegList& list) {
    size_t best = list.size();
    int64_t bestCost = 0;
    for (size_t q = 0; q < list.size(); ++q) {
        const SegEnds ends = segEnds(list[q]);
        if (ends.x1 == ends.x2 && ends.y1 == ends.y2) continue;
        const PartitionLine line = partitionLine(ends);
        int64_t right = 0, left = 0, cuts = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const int flags = classifySeg(line, segEnds(list[k]));
            if (k == q) {
                ++right;
            } else if (isCut(flags)) {
                ++right, ++left, ++cuts;
            } else if (isCollinear(flags)) {
                ++(collinearGoesRight(line, segEnds(list[k]), list[k].direction, list[q].direction) ? right : left);
            } else {
                right += touchesRight(flags);
                left += touchesLeft(flags);
            }
        }
        const int64_t cost = std::max(right, left) + 8 * cuts;
        if (right > 0 && left > 0 && (best == list.size() || cost < bestCost)) best = q, bestCost = cost;
    }
    return best;
}

// Random lists on a coarse grid (many collinear segs, equal costs, segs of
// no length and ends near other lines) of a few hundred segs, so that the
// box tree has many leaves: the search, with its bounds, its box counts and
// its threads, picks exactly the candidate that the plain count picks.
TEST_F(PartitionTest, SearchPicksWhatThePlainCountPicks) {
    std::mt19937 random(6);
    WorkerPool workers(3);
    for (int round = 0; round < 40; ++round) {
        const int size = 50 + round * 15;
        const int grid = round % 2 ? 8 : 1;
        std::uniform_int_distribution<int32_t> place(-40, 40), step(-6, 6), direction(0, 1);
        SegList list;
        for (int k = 0; k < size; ++k) {
            const int32_t x = place(random) * grid, y = place(random) * grid;
            const int32_t dx = step(random) * grid, dy = (round % 3 ? step(random) : 0) * grid;
            list.push_back({0, 0, 0, k, static_cast<int16_t>(direction(random)), 0, x, y, x + dx, y + dy});
        }
        const size_t expected = plainChoice(list);
        ASSERT_LT(expected, list.size()) << "round " << round;
        EXPECT_EQ(choosePartition(list), expected) << "round " << round;
        EXPECT_EQ(choosePartition(list, &workers), expected) << "round " << round;
    }
}

// Lists long enough for their geometry and box tree to be made on the
// threads too (the top levels of the tree on the calling thread, the
// subtrees below them side by side): the same choice again.
TEST_F(PartitionTest, LongListsMadeOnThreadsPickWhatThePlainCountPicks) {
    std::mt19937 random(11);
    WorkerPool workers(3);
    for (int round = 0; round < 2; ++round) {
        const int grid = round % 2 ? 8 : 1;
        std::uniform_int_distribution<int32_t> place(-400, 400), step(-6, 6), direction(0, 1);
        SegList list;
        for (int k = 0; k < 4200; ++k) {
            const int32_t x = place(random) * grid, y = place(random) * grid;
            const int32_t dx = step(random) * grid, dy = step(random) * grid;
            list.push_back({0, 0, 0, k, static_cast<int16_t>(direction(random)), 0, x, y, x + dx, y + dy});
        }
        const size_t expected = plainChoice(list);
        ASSERT_LT(expected, list.size()) << "round " << round;
        EXPECT_EQ(choosePartition(list, &workers), expected) << "round " << round;
    }
}

// The same on lists spread over nearly the whole 16-bit range, with segs of
// up to 5,900 units: long lines against wide leaves, whose side values the
// search works out in 64 bits instead of four at a time in float.
TEST_F(PartitionTest, WideListsPickWhatThePlainCountPicks) {
    std::mt19937 random(9);
    WorkerPool workers(3);
    for (int round = 0; round < 12; ++round) {
        std::uniform_int_distribution<int32_t> place(-40, 40), step(-12, 12), direction(0, 1);
        const int32_t grid = round % 2 ? 700 : 613;
        SegList list;
        for (int k = 0; k < 100 + round * 40; ++k) {
            const int32_t x = place(random) * grid, y = place(random) * grid;
            const int32_t dx = step(random) * grid / 2, dy = step(random) * grid / 2;
            list.push_back({0, 0, 0, k, static_cast<int16_t>(direction(random)), 0, x, y, x + dx, y + dy});
        }
        const size_t expected = plainChoice(list);
        ASSERT_LT(expected, list.size()) << "round " << round;
        EXPECT_EQ(choosePartition(list), expected) << "round " << round;
        EXPECT_EQ(choosePartition(list, &workers), expected) << "round " << round;
    }
}

// Long runs of collinear segs on slanted lines, both ways along each line,
// crossed by short segs that end near the lines: candidates of one run count
// alike unless their own ends round the crossing point differently, and the
// search, which skips the repeats, still picks what the plain count picks.
TEST_F(PartitionTest, CollinearRunsPickWhatThePlainCountPicks) {
    std::mt19937 random(14);
    WorkerPool workers(3);
    for (int round = 0; round < 24; ++round) {
        std::uniform_int_distribution<int32_t> place(-300, 300), slope(-7, 7), piece(1, 4), near(-3, 3), flip(0, 1);
        SegList list;
        int32_t linedef = 0;
        for (int run = 0; run < 6 + round; ++run) {
            const int32_t x0 = place(random), y0 = place(random);
            const int32_t dx = slope(random) | 1, dy = slope(random);
            for (int32_t at = 0, pieces = 8 + round % 5; pieces > 0; --pieces) {
                const int32_t next = at + piece(random);
                const bool back = flip(random) != 0;
                const int32_t ax = x0 + at * dx, ay = y0 + at * dy, bx = x0 + next * dx, by = y0 + next * dy;
                list.push_back({0, 0, 0, linedef++, static_cast<int16_t>(back), 0, back ? bx : ax, back ? by : ay,
                                back ? ax : bx, back ? ay : by});
                const int32_t cx = ax + near(random), cy = ay + near(random);
                list.push_back(
                    {0, 0, 0, linedef++, static_cast<int16_t>(flip(random)), 0, cx, cy, cx - 3 * dy + 1, cy + 3 * dx});
                at = next;
            }
        }
        const size_t expected = plainChoice(list);
        ASSERT_LT(expected, list.size()) << "round " << round;
        EXPECT_EQ(choosePartition(list), expected) << "round " << round;
        EXPECT_EQ(choosePartition(list, &workers), expected) << "round " << round;
    }
}

// Q and P lie on one line and run one way, but each computes the crossing
// point from its own ends, and the two round it to different points: S's
// start is within 2 units of P's point (S is spared) but not of Q's (S is
// cut). P, though later, is cheaper, and the search must not count it as a
// repeat of Q.
// Long lines across the whole map, as a level read with garbage vertexes
// has: the best partitions lie near the edges and peel a few segs off the
// list at each division, so the larger side carries its counts on. Along a
// chain of such divisions (the larger side each time), every partition is the
// one the plain count picks, whether the counts were carried, made in full,
// or not kept at all.
TEST_F(PartitionTest, CarriedCountsPickWhatThePlainCountPicks) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> coordinate(-32768, 32767);
    auto point = [&] {
        return Vertex{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
    };
    for (int line = 0; line < 330; ++line) addLine(point(), point(), 0, 1);
    WorkerPool workers(3);
    SegList list = createSegs();
    std::unique_ptr<CandidateCounts> counts;
    int carried = 0;
    for (int step = 0; step < 200 && list.size() > 1; ++step) {
        const WorkSeg expected = list[plainChoice(list)];
        const bool fresh = !counts && step % 2 == 0;  // else: the plain search, or the carried counts
        if (fresh) counts = std::make_unique<CandidateCounts>();
        carried += counts && !fresh;
        Division d = divideSegs(list, step % 3 ? nullptr : &workers, std::move(counts));
        ASSERT_EQ(d.partition.linedef, expected.linedef) << "step " << step;
        ASSERT_EQ(d.partition.x1, expected.x1) << "step " << step;
        ASSERT_EQ(d.partition.y1, expected.y1) << "step " << step;
        const bool right = d.right.size() >= d.left.size();
        list = std::move(right ? d.right : d.left);
        counts = std::move(right ? d.rightCounts : d.leftCounts);
    }
    EXPECT_GT(carried, 30);
}

TEST_F(PartitionTest, CollinearCandidateThatRoundsDifferentlyIsCounted) {
    const auto seg = [](int32_t linedef, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return WorkSeg{0, 0, 0, linedef, 0, 0, x1, y1, x2, y2};
    };
    const SegList list{seg(0, -95, -239, -128, -261), seg(1, -8, -181, -11, -183), seg(2, 15, -165, 0, -183),
                       seg(3, -300, -100, -303, -102), seg(4, 200, -400, 197, -402)};
    ASSERT_EQ(plainChoice(list), 1u);
    EXPECT_EQ(choosePartition(list), 1u);
}

TEST_F(PartitionTest, BoundingBoxOfBothEnds) {
    addLine({-5, 7}, {12, -3}, 0);
    addLine({4, 30}, {0, 0}, 0);
    const BoundingBox box = boundingBox(createSegs());
    EXPECT_EQ(box.left, -5);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(box.bottom, -3);
    EXPECT_EQ(box.top, 30);
    const BoundingBox empty = boundingBox({});
    EXPECT_EQ(empty.left, 32767);
    EXPECT_EQ(empty.top, -32767);
}

TEST_F(PartitionTest, EmptyListHasNoPartition) {
    EXPECT_EQ(choosePartition({}), noPartition);
    EXPECT_THROW(divideSegs({}), RunEnded);
    EXPECT_EQ(ui.text, "\nProgram Error: *** Couldn't pick nodeline! ***\n");
    EXPECT_EQ(ui.finishedWith, exitFatal);
}

}  // namespace
