// All 100 Freedoom levels, node lumps emptied, built by pex11 and passed
// through the independent BSP checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/nodes/real_build.h"
#include "tests/support/bsp/bsp_checker.h"
#include "tests/support/game_data.h"

namespace {

TEST(RealLevels, EveryFreedoomLevelBuiltByPex11PassesTheChecker) {
    const std::vector<RealLevel> levels = allFreedoomLevels();
    ASSERT_EQ(levels.size(), 100u);
    TempDir dir;
    std::vector<std::string> errors(levels.size());
    std::vector<BspReport> reports(levels.size());
    forEachInParallel(levels.size(), coreCount(), [&](size_t i) {
        const auto input = extractLevelPwad(gameDataPath(levels[i].wad), levels[i].level);
        const Pex11Build built = buildWithPex11(input, dir, levelFileName(levels[i]));
        errors[i] = built.error;
        if (built.error.empty()) reports[i] = checkBuiltPwad(input, built.output, {.points = 2000});
    });
    BspReport total;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string name = levelFileName(levels[i]);
        EXPECT_EQ(errors[i], "") << name;
        EXPECT_TRUE(reports[i].ok()) << name << ": " << reports[i].text();
        total.segs += reports[i].segs, total.subsectors += reports[i].subsectors, total.nodes += reports[i].nodes;
        total.splitVertexes += reports[i].splitVertexes, total.pointsTested += reports[i].pointsTested;
        total.pointsInDefects += reports[i].pointsInDefects, total.pointsInSlivers += reports[i].pointsInSlivers;
    }
    std::printf("100 levels: %s", total.text().c_str());

    // freedoom1's E3M6 has two linedefs on each other facing different
    // sectors: named as a fault of the map, and the level still passes.
    const auto e3m6 = std::find_if(levels.begin(), levels.end(), [](const RealLevel& l) { return l.level == "E3M6"; });
    const BspReport& r = reports[size_t(e3m6 - levels.begin())];
    EXPECT_TRUE(std::any_of(r.mapDefects.begin(), r.mapDefects.end(), [](const MapDefect& d) {
        return d.kind == MapDefect::overlapping;
    })) << r.text();
}

}  // namespace
