#include "nodes/geometry.h"

#include <algorithm>
#include <cmath>

PartitionLine partitionLine(const SegEnds& ends) {
    PartitionLine line{};
    line.x1 = ends.x1;
    line.y1 = ends.y1;
    line.dx = ends.x2 - ends.x1;
    line.dy = ends.y2 - ends.y1;
    // d(S) = (py1 - py2)(px1 - sx) - (px1 - px2)(py1 - sy), expanded.
    line.a = static_cast<int64_t>(ends.y1) - ends.y2;
    line.b = static_cast<int64_t>(ends.x1) - ends.x2;
    line.c = line.a * ends.x1 - line.b * ends.y1;
    const double px1 = ends.x1, py1 = ends.y1, pdx = line.dx, pdy = line.dy;
    if (line.dy != 0) {
        line.m1 = pdx / pdy;
        line.mc1 = px1 - py1 * line.m1;
    }
    if (line.dx != 0) {
        line.k1 = pdy / pdx;
        line.kc1 = py1 - px1 * line.k1;
    }
    return line;
}

// Half away from zero, then truncated toward zero. A point that no 16-bit
// coordinate can hold (only from near-parallel hostile input) is held at the
// range's edge instead of overflowing. Without a branch on the sign, which
// no predictor guesses: adding -0.5 is subtracting 0.5, and -0.0 + -0.5 and
// 0.0 + 0.5 both truncate to 0.
static int16_t roundCoordinate(double v) {
    double r = v + std::copysign(0.5, v);
    if (std::isnan(r)) r = 0;
    r = std::min(std::max(r, -32768.0), 32767.0);
    return static_cast<int16_t>(static_cast<int32_t>(r));
}

// The seg's terms are those of its own line: m2 = sdx / sdy and
// sx1 - sy1 * m2 (or k2 = sdy / sdx and sy1 - sx1 * k2), computed there in the
// same order of operations, so they round alike.
Point intersectLines(const PartitionLine& line, const PartitionLine& segLine) {
    const Point start{static_cast<int16_t>(segLine.x1), static_cast<int16_t>(segLine.y1)};
    if (line.dx == 0 && segLine.dy == 0) return {static_cast<int16_t>(line.x1), start.y};
    if (line.dy == 0 && segLine.dx == 0) return {start.x, static_cast<int16_t>(line.y1)};
    if (line.dx == 0 || segLine.dx == 0) {
        if (line.m1 == segLine.m1) return start;
        const double y = (segLine.mc1 - line.mc1) / (line.m1 - segLine.m1);
        const double x = line.m1 * y + line.mc1;
        return {roundCoordinate(x), roundCoordinate(y)};
    }
    if (line.k1 == segLine.k1) return start;
    const double x = (segLine.kc1 - line.kc1) / (line.k1 - segLine.k1);
    const double y = line.k1 * x + line.kc1;
    return {roundCoordinate(x), roundCoordinate(y)};
}

static int64_t squaredDistance(int32_t x, int32_t y, Point p) {
    const int64_t dx = x - p.x, dy = y - p.y;
    return dx * dx + dy * dy;
}

int classifyCrossing(const PartitionLine& line, const PartitionLine& segLine, int64_t d1, int64_t d2, Point* cutPoint) {
    const Point i = intersectLines(line, segLine);
    if (squaredDistance(segLine.x1, segLine.y1, i) < 4) d1 = 0;
    if (squaredDistance(segLine.x1 + segLine.dx, segLine.y1 + segLine.dy, i) < 4) d2 = 0;
    if (cutPoint) *cutPoint = i;
    return sideFlags(d1, d2);
}

bool collinearGoesRight(const PartitionLine& line, const SegEnds& seg, int16_t direction, int16_t partitionDirection) {
    const int64_t dot =
        static_cast<int64_t>(seg.x2 - seg.x1) * line.dx + static_cast<int64_t>(seg.y2 - seg.y1) * line.dy;
    if (dot != 0) return dot > 0;
    return direction == partitionDirection;
}
