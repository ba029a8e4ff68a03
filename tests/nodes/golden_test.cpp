// The output bytes of every Freedoom level, against the SHA-256 list in
// golden/freedoom.sha256 (rewritten only by golden/regenerate).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/nodes/scripted_front_end.h"
#include "tests/nodes/sha256.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"

namespace {

std::map<std::string, std::string> goldenList() {
    std::map<std::string, std::string> list;
    std::ifstream file(NODES_GOLDEN_FILE);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string hash, wad, level;
        if (fields >> hash >> wad >> level) list[wad + " " + level] = hash;
    }
    return list;
}

TEST(GoldenTest, EveryFreedoomLevelGivesItsRecordedBytes) {
    const auto golden = goldenList();
    const auto levels = allFreedoomLevels();
    ASSERT_EQ(levels.size(), 100u);
    ASSERT_EQ(golden.size(), levels.size()) << "regenerate " NODES_GOLDEN_FILE;
    for (const RealLevel& l : levels) {
        const BuildResult r = buildWad(extractLevelPwad(gameDataPath(l.wad), l.level));
        EXPECT_EQ(r.exitCode, 0) << l.wad << " " << l.level;
        const auto want = golden.find(l.wad + " " + l.level);
        ASSERT_NE(want, golden.end()) << l.wad << " " << l.level;
        EXPECT_EQ(sha256Hex(r.output), want->second) << l.wad << " " << l.level;
    }
}

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(sha256Hex(std::vector<uint8_t>(abc.begin(), abc.end())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
