/*
 * Runs the stages that judge a built level and gathers their results in one BspReport. Missing
 * lumps or bad references end the run at once, because the later stages index the tables without
 * checking again. The box, side and point stages also need sound subsectors and a sound tree,
 * while the blockmap and reject table are checked either way. With an input level at hand, the
 * records that a builder must pass on are compared last. Each fault goes through fail(), from
 * which ok() and text() draw the verdict and the printout.
 */
#include "tests/support/bsp/bsp_checker.h"

#include "tests/support/bsp/bsp_checks.h"

namespace {

// Enough details to see what went wrong, without a flood on a broken build.
constexpr int detailsPerRule = 8;

// Indexed by the value of BspRule, so the order must match the enum's. A name left out at the end
// would be a null pointer, which text() would add to a string.
const char* const ruleNames[bspRuleCount] = {
    "lumps",         "level records",  "seg on linedef", "seg direction", "seg angle",  "seg offset",
    "side coverage", "subsector segs", "convex",         "one sector",    "node child", "tree shape",
    "node box",      "partition side", "point sector",   "blockmap",      "reject",
};

// Marks the vertexes that linedefs use, then counts each other vertex once, however many segs
// share it. Vertex numbers index the marks directly, so checkReferences must have passed.
int countSplitVertexes(const BuiltLevel& level) {
    std::vector<char> linedefVertex(level.vertexes.size()), counted(level.vertexes.size());
    for (const Linedef& l : level.linedefs) {
        // The cast keeps a number such as 0x8000 at index 32768 where a signed field would give a
        // negative one.
        linedefVertex[static_cast<uint16_t>(l.startVertex)] = 1;
        linedefVertex[static_cast<uint16_t>(l.endVertex)] = 1;
    }
    int count = 0;
    for (const CheckedSeg& s : level.segs)
        for (uint16_t v : {s.startVertex, s.endVertex})
            if (!linedefVertex[v] && !counted[v]) counted[v] = 1, ++count;
    return count;
}

// The input's records, which a node builder passes on: things, sidedefs and
// sectors byte for byte, linedefs field for field with their ends at the
// same places (a builder may renumber vertexes).
void checkLevelRecords(const BuiltLevel& in, const BuiltLevel& out, BspReport& report) {
    if (in.thingBytes != out.thingBytes) report.fail(BspRule::levelRecords, "THINGS differ from the input");
    if (in.sidedefBytes != out.sidedefBytes) report.fail(BspRule::levelRecords, "SIDEDEFS differ from the input");
    if (in.sectorBytes != out.sectorBytes) report.fail(BspRule::levelRecords, "SECTORS differ from the input");
    if (in.linedefs.size() != out.linedefs.size()) {
        report.fail(BspRule::levelRecords,
                    formatText("%zu linedefs instead of %zu", out.linedefs.size(), in.linedefs.size()));
        // The loop below pairs linedefs by index and would run past the shorter table.
        return;
    }
    for (size_t i = 0; i < in.linedefs.size(); ++i) {
        const Linedef &a = in.linedefs[i], &b = out.linedefs[i];
        // Direction 0 runs from start to end, so a linedef with its ends swapped counts as
        // changed.
        const SideLine p = sideLine(in, a, 0), q = sideLine(out, b, 0);
        if (a.flags != b.flags || a.special != b.special || a.tag != b.tag || a.rightSidedef != b.rightSidedef ||
            a.leftSidedef != b.leftSidedef || p.from.x != q.from.x || p.from.y != q.from.y || p.to.x != q.to.x ||
            p.to.y != q.to.y)
            report.fail(BspRule::levelRecords, formatText("linedef %zu differs from the input", i));
    }
}

}  // namespace

const char* bspRuleName(BspRule rule) { return ruleNames[static_cast<int>(rule)]; }

// Map defects don't count here: a level that has them can still pass.
bool BspReport::ok() const {
    for (int c : failureCounts)
        if (c) return false;
    return true;
}

void BspReport::fail(BspRule rule, std::string detail) {
    // The count goes up even when the detail is dropped: 20 faults of one rule leave 8 details and
    // a count of 20.
    if (failureCounts[static_cast<size_t>(rule)]++ < detailsPerRule) failures.push_back({rule, std::move(detail)});
}

std::string BspReport::text() const {
    std::string t = formatText(
        "%d segs, %d subsectors, %d nodes, %d split vertexes; %d points located (%d at map defects, "
        "%d in rounding slivers)\n",
        segs, subsectors, nodes, splitVertexes, pointsTested, pointsInDefects, pointsInSlivers);
    // Indexed by MapDefect::Kind, in the enum's order. The last text takes one number, and printf
    // ignores the spare argument.
    const char* const defectTexts[] = {"map defect: linedefs %d and %d lie on each other and face different sectors\n",
                                       "map defect: linedefs %d and %d cross\n",
                                       "map defect: sector %d has no linedef that parts it from another sector\n"};
    for (const MapDefect& d : mapDefects) t += formatText(defectTexts[d.kind], d.first, d.second);
    for (size_t r = 0; r < bspRuleCount; ++r)
        if (failureCounts[r]) t += formatText("FAILED %s: %d faults\n", ruleNames[r], failureCounts[r]);
    for (const BspFailure& f : failures) t += std::string("  ") + bspRuleName(f.rule) + ": " + f.detail + "\n";
    return t;
}

BspReport checkBuiltLevel(const BuiltLevel& level, const BspCheckOptions& options) {
    BspReport report;
    for (const std::string& name : level.missingLumps) report.fail(BspRule::lumps, "no " + name + " lump");
    // The references are looked at only when no lump is missing.
    if (!level.missingLumps.empty() || !checkReferences(level, report)) return report;
    report.segs = int(level.segs.size());
    report.subsectors = int(level.subsectors.size());
    report.nodes = int(level.nodes.size());
    report.splitVertexes = countSplitVertexes(level);
    report.mapDefects = findMapDefects(level);

    checkSegs(level, report);
    checkCoverage(level, report);
    // Kept in a variable so that checkTreeShape runs, and reports its faults, even when the
    // subsectors are bad.
    const bool subsectorsOk = checkSubsectors(level, report);
    if (checkTreeShape(level, report) && subsectorsOk) {
        checkBoxesAndSides(level, report);
        checkPoints(level, options, report);
    }
    checkBlockmap(level, report);
    const size_t sectors = level.sectors.size();
    // One bit for each ordered pair of sectors, rounded up to whole bytes: 3 sectors need 9 bits,
    // so 2 bytes.
    if (level.rejectBytes != (sectors * sectors + 7) / 8)
        report.fail(BspRule::reject, formatText("REJECT has %zu bytes for %zu sectors", level.rejectBytes, sectors));
    return report;
}

BspReport checkBuiltPwad(const std::vector<uint8_t>& input, const std::vector<uint8_t>& output,
                         const BspCheckOptions& options) {
    const BuiltLevel in = readBuiltLevel(input), out = readBuiltLevel(output);
    BspReport report = checkBuiltLevel(out, options);
    if (report.failed(BspRule::lumps)) return report;
    // Takes the input's own reference faults and is then dropped, so that they show up as a single
    // levelRecords failure.
    BspReport inputReport;
    if (!checkReferences(in, inputReport) || !in.missingLumps.empty())
        report.fail(BspRule::levelRecords, "the input level is not readable");
    else
        checkLevelRecords(in, out, report);
    return report;
}
