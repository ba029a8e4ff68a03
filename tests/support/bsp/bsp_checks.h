// The checker's stages, each adding its faults to the report. Shared by the
// checker's own files only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/bsp/bsp_checker.h"
#include "tests/support/bsp/bsp_geometry.h"

// How far, in map units, rounding lets a builder's output stray from exact
// geometry. A vertex made by a cut is rounded to whole units, so it lies up
// to 0.71 units off its true place.
constexpr double onLineTolerance = 1.0;
// Builders leave a seg uncut when the cut would fall within a couple of units
// of its end (a sliver seg is worse than a seg poking past the line), so a seg
// may reach that far, plus the rounding of the cut point, across a partition.
constexpr double sideTolerance = 3.0;
// An offset is a whole number of units, and a builder may measure it to the
// exact cut point rather than to the rounded vertex that ends up in the seg.
constexpr double offsetTolerance = 1.71;
// Adjacent pieces of a cut side meet at the same rounded vertex.
constexpr double coverageTolerance = 0.5;

// Where a side of a linedef begins and ends (direction 0: start to end).
struct SideLine {
    Vertex from, to;
    double dx() const { return double(to.x) - from.x; }
    double dy() const { return double(to.y) - from.y; }
    double length() const { return ::length(dx(), dy()); }
    // Distance of v's projection from where the side begins.
    double along(const Vertex& v) const { return ((v.x - from.x) * dx() + (v.y - from.y) * dy()) / length(); }
};
SideLine sideLine(const BuiltLevel& level, const Linedef& l, int direction);

// printf-style text for a failure's detail.
template <class... Args>
std::string formatText(const char* pattern, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The sector that a seg faces.
int segSector(const BuiltLevel& level, const CheckedSeg& seg);

// False (after reporting) when a record refers past its table; the other
// stages assume every reference valid.
bool checkReferences(const BuiltLevel& level, BspReport& report);
void checkSegs(const BuiltLevel& level, BspReport& report);
void checkCoverage(const BuiltLevel& level, BspReport& report);
// False when some subsector's seg range lies outside SEGS.
bool checkSubsectors(const BuiltLevel& level, BspReport& report);
// False when the tree is not a tree of valid nodes over every subsector.
bool checkTreeShape(const BuiltLevel& level, BspReport& report);
void checkBoxesAndSides(const BuiltLevel& level, BspReport& report);
void checkPoints(const BuiltLevel& level, const BspCheckOptions& options, BspReport& report);
void checkBlockmap(const BuiltLevel& level, BspReport& report);
