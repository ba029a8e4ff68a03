/*
 * Checks how a WAD directory is cut into levels: which half-open slice of entries belongs to a
 * chosen level, and which names count as level markers. directoryOf builds directories in memory
 * from short name lists and leaves offsets and sizes zero, so the results can depend on names and
 * positions alone. A table of cases pins the range rules, and a separate test compares the count
 * of markers with their list on one mixed directory.
 */
#include "editor/level/level_range.h"

#include <gtest/gtest.h>

#include "wad/lump_name.h"

namespace {

const char* const levelLumps[10] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                    "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

// A directory from names; "LEVEL:MAPxx" stands for a marker and its ten lumps.
std::vector<LumpEntry> directoryOf(const std::vector<std::string>& names) {
    std::vector<LumpEntry> dir;
    auto add = [&](const std::string& name) {
        LumpEntry e{};
        setLumpName(e.name, name.c_str());
        dir.push_back(e);
    };
    for (const std::string& n : names) {
        if (n.rfind("LEVEL:", 0) == 0) {
            add(n.substr(6));
            for (const char* l : levelLumps) add(l);
        } else {
            add(n);
        }
    }
    return dir;
}

// PLAYPAL does not begin with MAP, so these entries lengthen the tail behind the last level
// without ending it.
std::vector<std::string> extras(int n) { return std::vector<std::string>(static_cast<size_t>(n), "PLAYPAL"); }

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LevelRangeTest, RangeRules) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string chosen;
        std::optional<LevelRange> range;
    };
    const std::vector<std::string> twoLevels{"LEVEL:MAP01", "LEVEL:MAP02"};
    // Two full levels take 22 entries, with MAP02 at index 11. Nine extras make 31, so 31 - 11 =
    // 20 entries remain from the marker on and all are kept; a tenth makes 21, and the range
    // shrinks to the marker and its ten lumps, 11 to 22.
    const Case cases[] = {
        {"a level ends before the next marker", concat(twoLevels, extras(30)), "MAP01", LevelRange{0, 11}},
        {"the last level followed by many entries is cut to 11", concat(twoLevels, extras(30)), "MAP02",
         LevelRange{11, 22}},
        {"20 entries from the marker on run to the end", concat(twoLevels, extras(9)), "MAP02", LevelRange{11, 31}},
        {"21 entries from the marker on are cut", concat(twoLevels, extras(10)), "MAP02", LevelRange{11, 22}},
        {"trailing lumps of a short file stay with the last level", concat(twoLevels, extras(3)), "MAP02",
         LevelRange{11, 25}},
        {"any name beginning with MAP ends a level",
         {"MAP01", "THINGS", "MAPINFO", "VERTEXES"},
         "MAP01",
         LevelRange{0, 2}},
        {"the last of two equal names counts",
         {"MAP01", "THINGS", "MAP02", "MAP01", "VERTEXES"},
         "MAP01",
         LevelRange{3, 5}},
        {"a level named by all 8 letters", {"MAP01", "THINGS", "MAPABCDE", "SECTORS"}, "MAPABCDE", LevelRange{2, 4}},
        {"names differ in case", {"MAP01", "THINGS", "MAP02"}, "map01", std::nullopt},
        {"a name that is not in the file", {"MAP01", "MAP02"}, "MAP03", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(levelRange(directoryOf(c.names), c.chosen), c.range) << c.what;
}

TEST(LevelRangeTest, EveryNameBeginningWithMapIsListedInDirectoryOrder) {
    // BLOCKMAP has MAP at its end and map03 is in lower case, so neither counts, while MAPINFO
    // does although no level lumps follow it.
    const auto dir = directoryOf({"PLAYPAL", "LEVEL:MAP02", "MAPINFO", "LEVEL:MAP01", "MAPABCDE", "E1M1", "map03"});
    EXPECT_EQ(countLevelMarkers(dir), 4);
    EXPECT_EQ(levelMarkerNames(dir), (std::vector<std::string>{"MAP02", "MAPINFO", "MAP01", "MAPABCDE"}));
}

}  // namespace
