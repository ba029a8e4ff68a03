// The blockmap against one recomputed from its definition: 128-unit blocks
// from the origin, row by row from the bottom; each block's list is 0, the
// linedefs that touch the block's closed box in rising order, then 0xFFFF.
// Lists are compared by content, so a builder that stores identical lists
// once passes as well as one that stores every list.
#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>

#include "tests/support/bsp/bsp_checks.h"

namespace {

constexpr int blockSize = 128;
constexpr uint16_t listEnd = 0xFFFF;

struct Grid {
    int originX, originY, columns, rows;
};

// Lines that pass within this distance of a block's box, and only those,
// may be listed besides those that touch it: clipping in whole units, as
// builders do, rounds a crossing point by up to a unit.
constexpr int clipSlack = 1;

// The lists of the linedefs that touch each block of the grid, widened by
// `slack` units on every side.
std::vector<std::vector<uint16_t>> touchingLists(const BuiltLevel& level, const Grid& g, int slack) {
    std::vector<std::vector<uint16_t>> lists(size_t(g.columns) * size_t(g.rows));
    for (size_t i = 0; i < level.linedefs.size(); ++i) {
        const SideLine l = sideLine(level, level.linedefs[i], 0);
        auto column = [&](int x) { return std::clamp((x - g.originX) / blockSize, 0, g.columns - 1); };
        auto row = [&](int y) { return std::clamp((y - g.originY) / blockSize, 0, g.rows - 1); };
        for (int r = row(std::min(l.from.y, l.to.y) - slack); r <= row(std::max(l.from.y, l.to.y) + slack); ++r)
            for (int c = column(std::min(l.from.x, l.to.x) - slack); c <= column(std::max(l.from.x, l.to.x) + slack);
                 ++c) {
                const int64_t x0 = g.originX + int64_t{blockSize} * c, y0 = g.originY + int64_t{blockSize} * r;
                if (segmentTouchesBox(l.from, l.to,
                                      {x0 - slack, y0 - slack, x0 + blockSize - 1 + slack, y0 + blockSize - 1 + slack}))
                    lists[size_t(r) * size_t(g.columns) + size_t(c)].push_back(static_cast<uint16_t>(i));
            }
    }
    return lists;
}

// The grid that the map's bounds give: the origin is the lowest corner of
// the linedefs rounded down to a multiple of 8, and the blocks reach past
// the highest.
Grid expectedGrid(const BuiltLevel& level) {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const Linedef& d : level.linedefs) {
        const SideLine l = sideLine(level, d, 0);
        for (const Vertex& v : {l.from, l.to}) {
            minX = std::min<int>(minX, v.x), maxX = std::max<int>(maxX, v.x);
            minY = std::min<int>(minY, v.y), maxY = std::max<int>(maxY, v.y);
        }
    }
    const int originX = minX & ~7, originY = minY & ~7;
    return {originX, originY, (maxX - originX) / blockSize + 1, (maxY - originY) / blockSize + 1};
}

// Every linedef end lies inside the grid.
bool gridHoldsMap(const BuiltLevel& level, const Grid& g) {
    for (const Linedef& d : level.linedefs) {
        const SideLine l = sideLine(level, d, 0);
        for (const Vertex& v : {l.from, l.to})
            if (v.x < g.originX || v.y < g.originY || v.x >= g.originX + int64_t{blockSize} * g.columns ||
                v.y >= g.originY + int64_t{blockSize} * g.rows)
                return false;
    }
    return true;
}

std::string gridText(const Grid& g) {
    return formatText("from (%d, %d), %d by %d blocks", g.originX, g.originY, g.columns, g.rows);
}

std::string listText(const std::vector<uint16_t>& list) {
    std::string text;
    for (uint16_t i : list) text += (text.empty() ? "" : " ") + std::to_string(i);
    return "[" + text + "]";
}

// The members of `of` that `from` lacks.
std::vector<uint16_t> lacking(const std::vector<uint16_t>& from, const std::vector<uint16_t>& of) {
    std::vector<uint16_t> out;
    std::set_difference(of.begin(), of.end(), from.begin(), from.end(), std::back_inserter(out));
    return out;
}

// A block's list must hold every linedef that touches the block, in rising
// order, and no linedef that passes farther than the clipping slack from it.
void checkList(const BuiltLevel& level, const Grid& g, size_t block, const std::vector<uint16_t>& touching,
               const std::vector<uint16_t>& near, BspReport& report) {
    const std::string name =
        formatText("block %zu (column %zu, row %zu)", block, block % size_t(g.columns), block / size_t(g.columns));
    const std::vector<uint16_t>& words = level.blockmap;
    size_t at = words[4 + block];
    if (at >= words.size() || words[at] != 0) {
        report.fail(BspRule::blockmap, name + formatText(": its list at word %zu does not start with 0", at));
        return;
    }
    std::vector<uint16_t> found;
    for (++at; at < words.size() && words[at] != listEnd; ++at) found.push_back(words[at]);
    if (at == words.size()) {
        report.fail(BspRule::blockmap, name + ": its list has no end marker");
        return;
    }
    if (!std::is_sorted(found.begin(), found.end())) {
        report.fail(BspRule::blockmap, name + ": its list " + listText(found) + " is not in rising order");
        std::sort(found.begin(), found.end());
    }
    const auto missing = lacking(found, touching), extra = lacking(near, found);
    if (!missing.empty() || !extra.empty())
        report.fail(BspRule::blockmap, name + ": its list lacks " + listText(missing) + " and has " + listText(extra) +
                                           " that do not touch it");
}

}  // namespace

void checkBlockmap(const BuiltLevel& level, BspReport& report) {
    const std::vector<uint16_t>& words = level.blockmap;
    if (words.size() < 4) {
        report.fail(BspRule::blockmap, "the blockmap has no header");
        return;
    }
    const Grid g{static_cast<int16_t>(words[0]), static_cast<int16_t>(words[1]), static_cast<int16_t>(words[2]),
                 static_cast<int16_t>(words[3])};
    if (g.columns <= 0 || g.rows <= 0 || words.size() < 4 + size_t(g.columns) * size_t(g.rows)) {
        report.fail(BspRule::blockmap, formatText("a grid of %d by %d blocks does not fit a blockmap of %zu words",
                                                  g.columns, g.rows, words.size()));
        return;
    }
    const Grid right = level.linedefs.empty() ? g : expectedGrid(level);
    if (std::tie(g.originX, g.originY, g.columns, g.rows) !=
        std::tie(right.originX, right.originY, right.columns, right.rows))
        report.fail(BspRule::blockmap, "the grid " + gridText(g) + " should be " + gridText(right));
    // Lists are checked on the builder's own grid, when it holds the map.
    if (!gridHoldsMap(level, g)) {
        report.fail(BspRule::blockmap, "the grid " + gridText(g) + " leaves out part of the map");
        return;
    }
    const auto touching = touchingLists(level, g, 0), near = touchingLists(level, g, clipSlack);
    for (size_t b = 0; b < touching.size(); ++b) checkList(level, g, b, touching[b], near[b], report);
}
