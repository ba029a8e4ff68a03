// Geometry of the checker, kept exact where the data is whole numbers: side
// values of integer points are formed in 64 bits, so no level can overflow
// them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "wad/records.h"

struct Point {
    double x, y;
};

inline Point toPoint(const Vertex& v) { return {static_cast<double>(v.x), static_cast<double>(v.y)}; }

// Side value of s against the line from p1 to p2: positive on the right
// (y grows north), negative on the left, 0 on the line.
inline int64_t sideValue(const Vertex& p1, const Vertex& p2, const Vertex& s) {
    return (int64_t{p1.y} - p2.y) * (int64_t{p1.x} - s.x) - (int64_t{p1.x} - p2.x) * (int64_t{p1.y} - s.y);
}
inline double sideValue(Point p1, Point p2, Point s) {
    return (p1.y - p2.y) * (p1.x - s.x) - (p1.x - p2.x) * (p1.y - s.y);
}

inline double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Signed distance of s from the line p1 to p2 (positive on the right).
inline double signedDistance(const Vertex& p1, const Vertex& p2, const Vertex& s) {
    const double len = length(double(p2.x) - p1.x, double(p2.y) - p1.y);
    return static_cast<double>(sideValue(p1, p2, s)) / len;
}

// Binary angle of a direction, not truncated: in [0, 65536).
inline double binaryAngle(double dx, double dy) {
    double a = std::atan2(dy, dx) * 32768.0 / std::numbers::pi;
    if (a < 0) a += 65536.0;
    return a;
}

// Distance between two binary angles the short way round.
inline double angleDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 65536.0);
    return d > 32768.0 ? 65536.0 - d : d;
}

// Axis-aligned box with both ends included.
struct ClosedBox {
    int64_t xmin, ymin, xmax, ymax;
};

// True when the segment from a to b has a point in the closed box, corners
// included: their boxes overlap, and the box's corners are not all strictly
// on one side of the line.
inline bool segmentTouchesBox(const Vertex& a, const Vertex& b, const ClosedBox& box) {
    if (std::max<int64_t>(a.x, b.x) < box.xmin || std::min<int64_t>(a.x, b.x) > box.xmax) return false;
    if (std::max<int64_t>(a.y, b.y) < box.ymin || std::min<int64_t>(a.y, b.y) > box.ymax) return false;
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    int above = 0, below = 0;
    for (int64_t cx : {box.xmin, box.xmax})
        for (int64_t cy : {box.ymin, box.ymax}) {
            const int64_t cross = dx * (cy - a.y) - dy * (cx - a.x);
            above += cross > 0;
            below += cross < 0;
        }
    return above < 4 && below < 4;
}
