// Faults of the map itself, which no node builder can mend: linedefs lying on
// each other with different sectors on one side, linedefs that cross, and
// sectors that no linedef parts from another sector. Where they are, the map
// has no one sector, so point location excuses them.
#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

#include "tests/support/bsp/bsp_checks.h"

namespace {

// A linedef's line in lowest terms, a x + b y = c, with (a, b) made unique in
// sign, and the stretch of the line it covers along the direction (-b, a).
struct LineKey {
    int64_t a, b, c;
    auto operator<=>(const LineKey&) const = default;
};

struct OnLine {
    int linedef;
    int64_t from, to;
    bool withDirection;  // the linedef runs along (-b, a)
};

// The sectors on the right and on the left of the key's direction (-1: none).
std::pair<int, int> sectorsAround(const BuiltLevel& level, const OnLine& l) {
    const Linedef& d = level.linedefs[static_cast<size_t>(l.linedef)];
    auto sector = [&](int direction) {
        const uint16_t side = sideOf(d, direction);
        return side == noSidedef ? -1 : int{static_cast<uint16_t>(level.sidedefs[side].sector)};
    };
    return l.withDirection ? std::pair{sector(0), sector(1)} : std::pair{sector(1), sector(0)};
}

void findOverlapping(const BuiltLevel& level, std::vector<MapDefect>& defects) {
    std::map<LineKey, std::vector<OnLine>> lines;
    for (size_t i = 0; i < level.linedefs.size(); ++i) {
        const SideLine l = sideLine(level, level.linedefs[i], 0);
        const int64_t dx = l.to.x - l.from.x, dy = l.to.y - l.from.y;
        if (dx == 0 && dy == 0) continue;
        const int64_t g = std::gcd(dx, dy);
        int64_t a = dy / g, b = -dx / g;
        const bool flip = a < 0 || (a == 0 && b < 0);
        if (flip) a = -a, b = -b;
        const int64_t t1 = -b * l.from.x + a * l.from.y, t2 = -b * l.to.x + a * l.to.y;
        lines[{a, b, a * l.from.x + b * l.from.y}].push_back({int(i), std::min(t1, t2), std::max(t1, t2), !flip});
    }
    for (const auto& [key, on] : lines)
        for (size_t i = 0; i < on.size(); ++i)
            for (size_t j = i + 1; j < on.size(); ++j)
                if (std::min(on[i].to, on[j].to) > std::max(on[i].from, on[j].from) &&
                    sectorsAround(level, on[i]) != sectorsAround(level, on[j]))
                    defects.push_back({MapDefect::overlapping, std::min(on[i].linedef, on[j].linedef),
                                       std::max(on[i].linedef, on[j].linedef)});
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

// True when the two linedefs cross at a point inside both (touching at an
// end, or lying on one line, is not crossing).
bool cross(const SideLine& p, const SideLine& q) {
    const int a = sign(sideValue(p.from, p.to, q.from)), b = sign(sideValue(p.from, p.to, q.to));
    const int c = sign(sideValue(q.from, q.to, p.from)), d = sign(sideValue(q.from, q.to, p.to));
    return a * b < 0 && c * d < 0;
}

// Pairs are tested only where their linedefs share a cell of a coarse grid.
void findCrossing(const BuiltLevel& level, std::vector<MapDefect>& defects) {
    constexpr int cell = 256;
    std::map<std::pair<int, int>, std::vector<int>> cells;
    for (size_t i = 0; i < level.linedefs.size(); ++i) {
        const SideLine l = sideLine(level, level.linedefs[i], 0);
        auto at = [](int v) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); };
        for (int cx = at(std::min(l.from.x, l.to.x)); cx <= at(std::max(l.from.x, l.to.x)); ++cx)
            for (int cy = at(std::min(l.from.y, l.to.y)); cy <= at(std::max(l.from.y, l.to.y)); ++cy)
                cells[{cx, cy}].push_back(int(i));
    }
    for (const auto& [where, in] : cells)
        for (size_t i = 0; i < in.size(); ++i)
            for (size_t j = i + 1; j < in.size(); ++j)
                if (cross(sideLine(level, level.linedefs[size_t(in[i])], 0),
                          sideLine(level, level.linedefs[size_t(in[j])], 0)))
                    defects.push_back({MapDefect::crossing, in[i], in[j]});
}

void findSelfReferencing(const BuiltLevel& level, std::vector<MapDefect>& defects) {
    std::vector<int> lines(level.sectors.size()), selfLines(level.sectors.size());
    for (const Linedef& l : level.linedefs) {
        const uint16_t right = sideOf(l, 0), left = sideOf(l, 1);
        const int a = right == noSidedef ? -1 : static_cast<uint16_t>(level.sidedefs[right].sector);
        const int b = left == noSidedef ? -1 : static_cast<uint16_t>(level.sidedefs[left].sector);
        for (int s : {a, b})
            if (s >= 0) ++lines[size_t(s)], selfLines[size_t(s)] += a == b;
    }
    // A linedef with the sector on both sides was counted twice, once per side.
    for (size_t s = 0; s < lines.size(); ++s)
        if (lines[s] > 0 && lines[s] == selfLines[s]) defects.push_back({MapDefect::selfReferencing, int(s), -1});
}

}  // namespace

std::vector<MapDefect> findMapDefects(const BuiltLevel& level) {
    std::vector<MapDefect> defects;
    findOverlapping(level, defects);
    findCrossing(level, defects);
    findSelfReferencing(level, defects);
    std::sort(defects.begin(), defects.end());
    defects.erase(std::unique(defects.begin(), defects.end()), defects.end());
    return defects;
}
