// An independent checker of a node builder's output: it decides from the
// level's own geometry whether the segs, subsectors, node tree, blockmap and
// reject table of a built level are correct, and reports every fault found.
// It shares no code with the node builder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bsp/built_level.h"

enum class BspRule {
    lumps,            // a lump is missing, or a record refers past its table
    levelRecords,     // things, linedefs, sidedefs or sectors differ from the input
    segOnLinedef,     // a seg's ends do not lie on its linedef
    segDirection,     // a seg runs against the side it claims
    segAngle,         // a seg's angle is not its linedef side's direction
    segOffset,        // a seg's offset is not its distance from the side's start
    sideCoverage,     // a linedef side's segs leave a gap or overlap
    subsectorSegs,    // a subsector is empty, or a seg is in no or two subsectors
    subsectorConvex,  // a seg of a subsector lies left of another one's line
    subsectorSector,  // a subsector's segs face different sectors
    nodeChild,        // a node child is out of range
    treeShape,        // a node or subsector is reached twice or never (cycles included)
    nodeBox,          // a node's box does not hold its child's subtree
    partitionSide,    // a subtree lies on the wrong side of its node's partition
    pointSector,      // the tree finds another sector than the map for a point
    blockmap,         // the blockmap differs from the one its definition gives
    reject,           // the reject table has the wrong size
};
constexpr int bspRuleCount = static_cast<int>(BspRule::reject) + 1;
const char* bspRuleName(BspRule rule);

struct BspFailure {
    BspRule rule;
    std::string detail;
};

// A fault of the map that no node tree can settle, because the map gives
// no one sector there: two linedefs lying on each other with different
// sectors on one side, two linedefs crossing (the areas on their sides
// overlap), or a sector whose every linedef has it on both sides (its area
// lies inside another sector's).
struct MapDefect {
    enum Kind { overlapping, crossing, selfReferencing };
    Kind kind;
    int first, second;  // linedef indexes, first < second; for selfReferencing the sector, and -1
    auto operator<=>(const MapDefect&) const = default;
};

struct BspReport {
    // Details of the first few faults of each rule, and the count of all.
    std::vector<BspFailure> failures;
    std::array<int, bspRuleCount> failureCounts{};
    std::vector<MapDefect> mapDefects;

    int segs = 0, subsectors = 0, nodes = 0;
    int splitVertexes = 0;    // vertexes of segs that no linedef uses
    int pointsTested = 0;     // random points inside the map located through the tree
    int pointsInDefects = 0;  // of those, sector mismatches at linedefs of a map defect
    int pointsInSlivers = 0;  // and mismatches in rounding slivers (see checkPoints)

    bool ok() const;
    bool failed(BspRule rule) const { return failureCounts[static_cast<size_t>(rule)] > 0; }
    void fail(BspRule rule, std::string detail);
    // Counts, map defects and failures as text, one item a line.
    std::string text() const;
};

struct BspCheckOptions {
    int points = 1000;      // random points located through the tree
    uint32_t seed = 12345;  // fixed, so that a report can be reproduced
};

// Checks a built level on its own.
BspReport checkBuiltLevel(const BuiltLevel& level, const BspCheckOptions& options = {});
// Checks a built PWAD, and that it keeps the input's level records.
BspReport checkBuiltPwad(const std::vector<uint8_t>& input, const std::vector<uint8_t>& output,
                         const BspCheckOptions& options = {});

// The map defects of a level, in order.
std::vector<MapDefect> findMapDefects(const BuiltLevel& level);
