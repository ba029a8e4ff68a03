// The geometry of partitioning: a partition line, the side value of a point,
// the crossing point of a seg with the line, and the side flags of a seg.
// Exact integer arithmetic, except the crossing point, which is computed in
// double precision in a fixed order of operations (this code is compiled
// without contraction into fused multiply-adds, so every machine rounds alike).
#pragma once

#include <cstdint>

#include "nodes/tables.h"

// A seg's end points.
struct SegEnds {
    int32_t x1, y1, x2, y2;
};
inline SegEnds segEnds(const WorkSeg& seg) { return {seg.x1, seg.y1, seg.x2, seg.y2}; }

struct Point {
    int16_t x, y;
};

// The line through a seg's start P1 and end P2, directed from P1 to P2, with
// the terms of the side value and of the crossing point worked out once.
struct PartitionLine {
    int32_t x1, y1;   // P1
    int32_t dx, dy;   // P2 - P1
    int64_t a, b, c;  // side value d(S) = c - a * sx + b * sy
    double m1, mc1;   // x = m1 * y + mc1 (used when either line is vertical)
    double k1, kc1;   // y = k1 * x + kc1
};
PartitionLine partitionLine(const SegEnds& ends);

// Side value of a point: > 0 right of the directed line, < 0 left, 0 on it.
// Exact for any 16-bit coordinates (64-bit products).
inline int64_t sideValue(const PartitionLine& line, int32_t x, int32_t y) { return line.c - line.a * x + line.b * y; }

// The crossing point of the line with a seg's line `segLine` (the seg's
// partitionLine, whose slope terms it needs), rounded half away from zero.
Point intersectLines(const PartitionLine& line, const PartitionLine& segLine);
inline Point intersect(const PartitionLine& line, const SegEnds& seg) {
    return intersectLines(line, partitionLine(seg));
}

// Side flags of a seg.
enum SideFlag : int {
    endOn = 0x01,
    endLeft = 0x02,
    endRight = 0x04,
    startOn = 0x10,
    startLeft = 0x20,
    startRight = 0x40,
};
inline bool isCut(int flags) {
    return ((flags & endLeft) && (flags & startRight)) || ((flags & endRight) && (flags & startLeft));
}
inline bool isCollinear(int flags) { return (flags & endOn) && (flags & startOn); }
inline bool touchesLeft(int flags) { return (flags & (startLeft | endLeft)) != 0; }
inline bool touchesRight(int flags) { return (flags & (startRight | endRight)) != 0; }

// Flags from the side values of a seg's start and end.
inline int sideFlags(int64_t d1, int64_t d2) {
    const int start = d1 == 0 ? startOn : d1 < 0 ? startLeft : startRight;
    const int end = d2 == 0 ? endOn : d2 < 0 ? endLeft : endRight;
    return start | end;
}

// Side flags of a seg that crosses the line strictly, given its line: an end
// less than 2 units from the cut point counts as on the line, so such a seg
// is not cut.
int classifyCrossing(const PartitionLine& line, const PartitionLine& segLine, int64_t d1, int64_t d2, Point* cutPoint);

inline bool crossesStrictly(int64_t d1, int64_t d2) { return (d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0); }

// True when an end with side value d, of a seg that crosses the line
// strictly, cannot lie within 2 units of the rounded cut point: the end is at
// least 3 units from the line, and the cut point lies within a unit of it. A
// strict crossing is never of parallel lines, and slopes of 16-bit
// differences that differ as fractions differ by far more than their
// rounding as doubles, so the computed crossing is within a small fraction of
// a unit of the true one, which lies between the seg's ends (so it is never
// clamped); rounding moves it by at most 0.71. d^2 >= 9 (a^2 + b^2) is tested
// in double with a margin for the rounding of d^2 (|d| < 2^35 is exact).
inline bool farFromAnyCut(const PartitionLine& line, int64_t d) {
    const auto squaredLength = static_cast<double>(line.a * line.a + line.b * line.b);
    const auto side = static_cast<double>(d);
    return side * side > 9.001 * squaredLength;
}

// The seg's side flags. `cutPoint`, when given, receives the crossing point
// whenever the seg crosses the line strictly. Inline: the partition search
// calls it for most pairs of segs.
inline int classifySeg(const PartitionLine& line, const SegEnds& seg, Point* cutPoint = nullptr) {
    const int64_t d1 = sideValue(line, seg.x1, seg.y1);
    const int64_t d2 = sideValue(line, seg.x2, seg.y2);
    if (!crossesStrictly(d1, d2)) return sideFlags(d1, d2);
    // Counting needs no cut point when neither end can be near it.
    if (!cutPoint && farFromAnyCut(line, d1) && farFromAnyCut(line, d2)) return sideFlags(d1, d2);
    return classifyCrossing(line, partitionLine(seg), d1, d2, cutPoint);
}
// The same with the seg's line worked out before (`segLine`).
inline int classifySeg(const PartitionLine& line, const SegEnds& seg, const PartitionLine& segLine) {
    const int64_t d1 = sideValue(line, seg.x1, seg.y1);
    const int64_t d2 = sideValue(line, seg.x2, seg.y2);
    if (!crossesStrictly(d1, d2)) return sideFlags(d1, d2);
    if (farFromAnyCut(line, d1) && farFromAnyCut(line, d2)) return sideFlags(d1, d2);
    return classifyCrossing(line, segLine, d1, d2, nullptr);
}

// Side of a collinear seg: right when it runs the same way as the partition
// seg, left when it runs the opposite way; when neither holds (a zero-length
// seg) right exactly when its direction value equals the partition seg's.
bool collinearGoesRight(const PartitionLine& line, const SegEnds& seg, int16_t direction, int16_t partitionDirection);
