// Point location: random points inside the map are located through the node
// tree, and the sector of the subsector found must be the sector that the
// map's own lines give.
//
// Two kinds of mismatch are not faults of the build:
//  - at a map defect (a seg of the subsector, or the first line met, belongs
//    to one, or either sector has no line of its own) the map itself has no
//    one sector;
//  - in a rounding sliver: partition lines run through rounded vertexes, and
//    a short cut piece turned by rounding makes a thin wedge of the wrong
//    sector along it. A mismatch counts as a sliver when a point of the
//    same sector no farther than the side tolerance away is located right.
#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "tests/support/bsp/bsp_checks.h"

namespace {

// The first linedefs that the ray from p towards +x meets (more than one
// only where linedefs lie on each other); none when it meets nothing.
std::vector<int> firstHits(const BuiltLevel& level, Point p) {
    std::vector<int> hits;
    double nearest = 0;
    for (size_t i = 0; i < level.linedefs.size(); ++i) {
        const SideLine l = sideLine(level, level.linedefs[i], 0);
        if ((p.y < l.from.y) == (p.y < l.to.y)) continue;
        const double x = l.from.x + (p.y - l.from.y) * (double(l.to.x) - l.from.x) / (double(l.to.y) - l.from.y);
        if (x <= p.x) continue;
        if (hits.empty() || x < nearest) {
            hits.assign(1, int(i));
            nearest = x;
        } else if (x == nearest) {
            hits.push_back(int(i));
        }
    }
    return hits;
}

// The sector of the map at p: that of the side of the first linedef met
// which faces p; none when p is outside the map.
std::optional<int> mapSector(const BuiltLevel& level, Point p, const std::vector<int>& hits) {
    if (hits.empty()) return std::nullopt;
    const Linedef& l = level.linedefs[size_t(hits.front())];
    const SideLine line = sideLine(level, l, 0);
    const uint16_t side = sideOf(l, sideValue(toPoint(line.from), toPoint(line.to), p) > 0 ? 0 : 1);
    if (side == noSidedef) return std::nullopt;
    return static_cast<uint16_t>(level.sidedefs[side].sector);
}

// The subsector the game finds for p: from the root, right where the side
// value is positive, left otherwise.
size_t locateSubsector(const BuiltLevel& level, Point p) {
    if (level.nodes.empty()) return 0;
    size_t n = level.nodes.size() - 1;
    for (;;) {
        const CheckedNode& node = level.nodes[n];
        const Point p1{double(node.x), double(node.y)}, p2{p1.x + node.dx, p1.y + node.dy};
        const uint16_t child = sideValue(p1, p2, p) > 0 ? node.rightChild : node.leftChild;
        if (child & childIsSubsector) return size_t{child} & ~size_t{childIsSubsector};
        n = child;
    }
}

int treeSector(const BuiltLevel& level, size_t subsector) {
    return segSector(level, level.segs[level.subsectors[subsector].firstSeg]);
}

bool inSliver(const BuiltLevel& level, Point p, int sector) {
    constexpr int directions = 16;
    for (int k = 0; k < directions; ++k) {
        const double a = 2 * std::numbers::pi * k / directions;
        const Point q{p.x + sideTolerance * std::cos(a), p.y + sideTolerance * std::sin(a)};
        if (q.y == std::floor(q.y)) continue;
        if (mapSector(level, q, firstHits(level, q)) == sector &&
            treeSector(level, locateSubsector(level, q)) == sector)
            return true;
    }
    return false;
}

struct MapArea {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
};

MapArea mapArea(const BuiltLevel& level) {
    MapArea a;
    for (const Linedef& l : level.linedefs) {
        const SideLine line = sideLine(level, l, 0);
        for (const Vertex& v : {line.from, line.to}) {
            a.minX = std::min<int>(a.minX, v.x), a.maxX = std::max<int>(a.maxX, v.x);
            a.minY = std::min<int>(a.minY, v.y), a.maxY = std::max<int>(a.maxY, v.y);
        }
    }
    return a;
}

}  // namespace

void checkPoints(const BuiltLevel& level, const BspCheckOptions& options, BspReport& report) {
    if (level.linedefs.empty() || level.subsectors.empty()) return;
    std::set<int> defective, boundless;
    for (const MapDefect& d : report.mapDefects)
        if (d.kind == MapDefect::selfReferencing)
            boundless.insert(d.first);
        else
            defective.insert({d.first, d.second});
    const MapArea area = mapArea(level);
    std::mt19937 random(options.seed);
    auto coordinate = [&](int from, int to) {
        return from + (to - from) * (static_cast<double>(random()) / 4294967296.0);
    };
    for (int attempt = 0; attempt < 20 * options.points && report.pointsTested < options.points; ++attempt) {
        const Point p{coordinate(area.minX, area.maxX), coordinate(area.minY, area.maxY)};
        if (p.y == std::floor(p.y)) continue;  // a ray along a row of vertexes would be ambiguous
        const std::vector<int> hits = firstHits(level, p);
        const std::optional<int> expected = mapSector(level, p, hits);
        if (!expected) continue;
        ++report.pointsTested;
        const size_t ss = locateSubsector(level, p);
        const int sector = treeSector(level, ss);
        if (sector == *expected) continue;
        const CheckedSubsector& found = level.subsectors[ss];
        bool atDefect = boundless.count(sector) > 0 || boundless.count(*expected) > 0;
        atDefect = atDefect || std::any_of(hits.begin(), hits.end(), [&](int l) { return defective.count(l) > 0; });
        for (size_t i = found.firstSeg; i < size_t{found.firstSeg} + found.segCount; ++i)
            atDefect = atDefect || defective.count(level.segs[i].linedef) > 0;
        if (atDefect)
            ++report.pointsInDefects;
        else if (inSliver(level, p, *expected))
            ++report.pointsInSlivers;
        else
            report.fail(BspRule::pointSector,
                        formatText("point (%.2f, %.2f) is in sector %d, its subsector %zu in sector %d", p.x, p.y,
                                   *expected, ss, sector));
    }
}
