// Subsectors: each holds a run of segs, every seg is in exactly one, and each
// is a convex area facing one sector.
#include <algorithm>
#include <string>

#include "tests/support/bsp/bsp_checks.h"

namespace {

std::string subsectorName(size_t i) { return "subsector " + std::to_string(i); }

// How far the point lies left of seg a: of the two lines that a stands for,
// its linedef side and the line through its own vertexes, the one that puts
// the point less far left. The two are one line but for rounding, which can
// turn a short piece of a cut seg a long way.
double leftOf(const BuiltLevel& level, const CheckedSeg& a, const Vertex& point) {
    const SideLine side = sideLine(level, level.linedefs[a.linedef], a.direction);
    const Vertex& from = level.vertexes[a.startVertex];
    const Vertex& to = level.vertexes[a.endVertex];
    double left = side.length() > 0 ? -signedDistance(side.from, side.to, point) : 0;
    if (from.x != to.x || from.y != to.y) left = std::min(left, -signedDistance(from, to, point));
    return left;
}

// Every seg lies on the right of, or on, the line of every other seg of the
// subsector.
void checkConvex(const BuiltLevel& level, size_t index, BspReport& report) {
    const CheckedSubsector& ss = level.subsectors[index];
    const size_t end = size_t{ss.firstSeg} + ss.segCount;
    for (size_t i = ss.firstSeg; i < end; ++i)
        for (size_t j = ss.firstSeg; j < end; ++j)
            for (uint16_t v : {level.segs[j].startVertex, level.segs[j].endVertex}) {
                const double left = leftOf(level, level.segs[i], level.vertexes[v]);
                if (left > sideTolerance) {
                    report.fail(
                        BspRule::subsectorConvex,
                        subsectorName(index) + formatText(": seg %zu lies %.2f units left of seg %zu", j, left, i));
                    return;
                }
            }
}

void checkOneSector(const BuiltLevel& level, size_t index, BspReport& report) {
    const CheckedSubsector& ss = level.subsectors[index];
    const int sector = segSector(level, level.segs[ss.firstSeg]);
    for (size_t i = ss.firstSeg + 1; i < size_t{ss.firstSeg} + ss.segCount; ++i)
        if (segSector(level, level.segs[i]) != sector) {
            report.fail(BspRule::subsectorSector, subsectorName(index) + formatText(" faces sectors %d and %d", sector,
                                                                                    segSector(level, level.segs[i])));
            return;
        }
}

}  // namespace

bool checkSubsectors(const BuiltLevel& level, BspReport& report) {
    std::vector<int> holders(level.segs.size());
    bool rangesOk = true;
    for (size_t i = 0; i < level.subsectors.size(); ++i) {
        const CheckedSubsector& ss = level.subsectors[i];
        if (ss.segCount == 0 || size_t{ss.firstSeg} + ss.segCount > level.segs.size()) {
            report.fail(BspRule::subsectorSegs,
                        subsectorName(i) + formatText(" holds segs %d to %d of %zu", ss.firstSeg,
                                                      ss.firstSeg + ss.segCount - 1, level.segs.size()));
            rangesOk = false;
            continue;
        }
        for (size_t s = ss.firstSeg; s < size_t{ss.firstSeg} + ss.segCount; ++s) ++holders[s];
        checkConvex(level, i, report);
        checkOneSector(level, i, report);
    }
    for (size_t s = 0; s < holders.size(); ++s)
        if (holders[s] != 1)
            report.fail(BspRule::subsectorSegs, formatText("seg %zu is in %d subsectors", s, holders[s]));
    return rangesOk;
}
