// Segs against the linedefs they claim: references, place, direction, angle,
// offset, and the cover of each linedef side.
#include <algorithm>
#include <string>

#include "tests/support/bsp/bsp_checks.h"

namespace {

std::string segName(size_t i) { return "seg " + std::to_string(i); }

// Looks at every linedef even after a bad one, so that one run reports them all.
bool checkLinedefReferences(const BuiltLevel& level, BspReport& report) {
    bool ok = true;
    for (size_t i = 0; i < level.linedefs.size(); ++i) {
        const Linedef& l = level.linedefs[i];
        const auto start = static_cast<uint16_t>(l.startVertex), end = static_cast<uint16_t>(l.endVertex);
        // Vertex numbers are compared as unsigned: a field stored as -25536 means vertex 40000.
        bool bad = start >= level.vertexes.size() || end >= level.vertexes.size();
        for (int d = 0; d < 2; ++d) {
            const uint16_t side = sideOf(l, d);
            if (side == noSidedef) continue;
            // The sidedef index is tested first, since the sector test reads that sidedef.
            bad = bad || side >= level.sidedefs.size() ||
                  static_cast<uint16_t>(level.sidedefs[side].sector) >= level.sectors.size();
        }
        if (bad) report.fail(BspRule::lumps, "linedef " + std::to_string(i) + " refers to a missing record");
        ok = ok && !bad;
    }
    return ok;
}

bool checkSegReferences(const BuiltLevel& level, BspReport& report) {
    bool ok = true;
    for (size_t i = 0; i < level.segs.size(); ++i) {
        const CheckedSeg& s = level.segs[i];
        // The order matters: sideOf is reached only when the linedef exists and the direction is 0
        // or 1.
        const bool bad = s.startVertex >= level.vertexes.size() || s.endVertex >= level.vertexes.size() ||
                         s.linedef >= level.linedefs.size() || s.direction > 1 ||
                         sideOf(level.linedefs[s.linedef], s.direction) == noSidedef;
        if (bad) report.fail(BspRule::lumps, segName(i) + " refers to a missing vertex, linedef or side");
        ok = ok && !bad;
    }
    return ok;
}

// Indexes the tables without testing, so checkReferences must have passed. Place comes first, then
// direction, angle and offset; a seg without length or running backwards stops before the last
// two, which would mean little for it.
void checkSeg(const BuiltLevel& level, size_t i, BspReport& report) {
    const CheckedSeg& s = level.segs[i];
    const SideLine side = sideLine(level, level.linedefs[s.linedef], s.direction);
    const Vertex& a = level.vertexes[s.startVertex];
    const Vertex& b = level.vertexes[s.endVertex];
    const double sideLength = side.length();
    if (sideLength == 0) {
        // A linedef of no length: its segs can only be the point itself.
        if (a.x != side.from.x || a.y != side.from.y || b.x != a.x || b.y != a.y)
            report.fail(BspRule::segOnLinedef, segName(i) + " leaves its zero-length linedef");
        return;
    }
    for (const Vertex* v : {&a, &b}) {
        // Both ends are tested on their own, so one seg can be reported twice here. The tolerance
        // also lets an end lie slightly before the start of the side or past its end.
        const double across = signedDistance(side.from, side.to, *v);
        const double along = side.along(*v);
        if (std::abs(across) > onLineTolerance || along < -onLineTolerance || along > sideLength + onLineTolerance)
            report.fail(
                BspRule::segOnLinedef,
                segName(i) + formatText(" has an end %.2f units off and %.2f along its linedef", across, along));
    }
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0 && dy == 0) {
        report.fail(BspRule::segDirection, segName(i) + " has no length");
        return;
    }
    // The dot product is negative when the two directions are more than a quarter turn apart: a
    // side (64, 0) and a seg (-32, 0) give -2048.
    if (dx * side.dx() + dy * side.dy() < 0) {
        report.fail(BspRule::segDirection, segName(i) + " does not run the way of its linedef side");
        return;
    }
    // The angle may follow the linedef exactly or the seg's own rounded
    // vertexes; anything within a unit of that range is right.
    const double lineAngle = binaryAngle(side.dx(), side.dy());
    // If the seg's rounded vertexes turn it 100 angle units away from the linedef, anything up to
    // 101 units from the linedef's angle passes, on either side of it.
    const double allowed = angleDistance(binaryAngle(dx, dy), lineAngle) + 1.0;
    if (angleDistance(s.angle, lineAngle) > allowed)
        report.fail(BspRule::segAngle,
                    segName(i) + formatText(" has angle %.0f, its linedef side %.1f", double(s.angle), lineAngle));
    // Measured from where this side begins, which for direction 1 is the linedef's end vertex.
    const double offset = length(double(a.x) - side.from.x, double(a.y) - side.from.y);
    if (std::abs(s.offset - offset) > offsetTolerance)
        report.fail(BspRule::segOffset,
                    segName(i) + formatText(" has offset %.0f, distance %.2f", double(s.offset), offset));
}

// A stretch along one linedef side; checkCoverage builds it with from less than to.
struct Span {
    double from, to;
};

// Sorts the spans in place by their start and sweeps along the side, with covered as the farthest
// point reached so far. On a side 128 long, spans 0 to 40 and 90 to 128 leave a gap from 40 to 90,
// if that exceeds the tolerance.
void checkSideCover(const BuiltLevel& level, size_t linedef, int direction, std::vector<Span>& spans,
                    BspReport& report) {
    const double sideLength = sideLine(level, level.linedefs[linedef], direction).length();
    if (sideLength == 0) return;
    std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.from < q.from; });
    const std::string name = "linedef " + std::to_string(linedef) + (direction ? " left" : " right") + " side";
    double covered = 0;
    for (const Span& s : spans) {
        if (s.from > covered + coverageTolerance)
            report.fail(BspRule::sideCoverage, name + formatText(" has a gap from %.2f to %.2f", covered, s.from));
        else if (s.from < covered - coverageTolerance)
            report.fail(BspRule::sideCoverage,
                        name + formatText(" has segs overlapping from %.2f to %.2f", s.from, covered));
        // A span may end inside an earlier one; taking the larger value keeps covered from moving
        // back and showing a gap that is not there.
        covered = std::max(covered, s.to);
    }
    // Also catches a side with no segs at all, where covered is still 0.
    if (covered < sideLength - coverageTolerance)
        report.fail(BspRule::sideCoverage, name + formatText(" is covered to %.2f of %.2f", covered, sideLength));
}

}  // namespace

// Direction 1 swaps the ends, so either side runs with its own sector on the right. The vertex
// numbers must already be known to exist.
SideLine sideLine(const BuiltLevel& level, const Linedef& l, int direction) {
    const Vertex& s = level.vertexes[static_cast<uint16_t>(l.startVertex)];
    const Vertex& e = level.vertexes[static_cast<uint16_t>(l.endVertex)];
    return direction == 0 ? SideLine{s, e} : SideLine{e, s};
}

int segSector(const BuiltLevel& level, const CheckedSeg& seg) {
    return static_cast<uint16_t>(level.sidedefs[sideOf(level.linedefs[seg.linedef], seg.direction)].sector);
}

// Segs are examined only when all linedefs are sound, so a false result can come without any word
// on the segs. The other checks follow these indexes untested and rely on a true result.
bool checkReferences(const BuiltLevel& level, BspReport& report) {
    const bool linedefsOk = checkLinedefReferences(level, report);
    return linedefsOk && checkSegReferences(level, report);
}

void checkSegs(const BuiltLevel& level, BspReport& report) {
    for (size_t i = 0; i < level.segs.size(); ++i) checkSeg(level, i, report);
}

void checkCoverage(const BuiltLevel& level, BspReport& report) {
    // spans[2 * linedef + direction]: the stretches of that side that segs cover,
    // measured along the side from where it begins.
    std::vector<std::vector<Span>> spans(2 * level.linedefs.size());
    for (const CheckedSeg& s : level.segs) {
        const SideLine side = sideLine(level, level.linedefs[s.linedef], s.direction);
        if (side.length() == 0) continue;
        // The two positions are put in order below, so a seg that runs backwards still covers its
        // stretch; its direction is for checkSeg to report.
        const double p = side.along(level.vertexes[s.startVertex]), q = side.along(level.vertexes[s.endVertex]);
        if (p == q) continue;  // a seg of no length covers nothing (and is a fault of its own)
        spans[size_t(2 * s.linedef + s.direction)].push_back({std::min(p, q), std::max(p, q)});
    }
    // Goes through the linedefs rather than the segs, so that a side which no seg names is checked
    // too.
    for (size_t i = 0; i < level.linedefs.size(); ++i)
        for (int d = 0; d < 2; ++d)
            if (sideOf(level.linedefs[i], d) != noSidedef)
                checkSideCover(level, i, d, spans[2 * i + size_t(d)], report);
}
