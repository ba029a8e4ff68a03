// The output bytes of every Freedoom level, against the SHA-256 list in
// golden/freedoom.sha256 (rewritten only by golden/regenerate). The list holds
// for one release of Freedoom: golden/game-data.sha256 names the game files it
// was made from, and golden/freedoom.summary says what each output held, so
// that a failure tells a changed game from a changed builder and says what
// changed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/nodes/scripted_front_end.h"
#include "tests/nodes/sha256.h"
#include "tests/support/bsp/built_level.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"
#include "tests/support/wad_builder.h"

namespace {

const std::string goldenFolder = NODES_GOLDEN_DIR;

std::ifstream goldenFile(const std::string& name) { return std::ifstream(goldenFolder + "/" + name); }

// "HASH  NAME" lines, the format of sha256sum: NAME -> HASH. NAME is the rest
// of the line ("freedoom1.wad" or "freedoom1.wad E1M1").
std::map<std::string, std::string> readHashes(const std::string& name) {
    std::map<std::string, std::string> list;
    std::ifstream in = goldenFile(name);
    std::string line, hash, rest;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (fields >> hash && std::getline(fields >> std::ws, rest)) list[rest] = hash;
    }
    return list;
}

// "WAD LEVEL COUNTS" lines: "WAD LEVEL" -> COUNTS.
std::map<std::string, std::string> readSummaries(const std::string& name) {
    std::map<std::string, std::string> list;
    std::ifstream in = goldenFile(name);
    std::string line, wad, level, counts;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (fields >> wad >> level && std::getline(fields >> std::ws, counts)) list[wad + " " + level] = counts;
    }
    return list;
}

// The game files whose hash differs from the recorded one, one line each;
// empty when all are as recorded.
std::string changedGameData() {
    const auto recorded = readHashes("game-data.sha256");
    if (recorded.empty()) return "no recorded game data hashes in " + goldenFolder + "/game-data.sha256\n";
    std::string changed;
    for (const auto& [wad, hash] : recorded) {
        const std::string now = sha256Hex(readFileBytes(gameDataPath(wad)));
        if (now != hash) changed += "  " + wad + ": recorded " + hash + ", installed " + now + "\n";
    }
    return changed;
}

TEST(GoldenTest, EveryFreedoomLevelGivesItsRecordedBytes) {
    const std::string changed = changedGameData();
    if (!changed.empty()) {
        FAIL() << "game data changed: the golden outputs were made from other Freedoom files\n"
               << changed << "Install those, or regenerate the lists (tests/nodes/golden/regenerate) and review them.";
    }
    const auto golden = readHashes("freedoom.sha256");
    const auto summaries = readSummaries("freedoom.summary");
    const auto levels = allFreedoomLevels();
    ASSERT_EQ(levels.size(), 100u);
    ASSERT_EQ(golden.size(), levels.size()) << "regenerate " << goldenFolder << "/freedoom.sha256";
    for (const RealLevel& l : levels) {
        const std::string name = l.wad + " " + l.level;
        const BuildResult r = buildWad(extractLevelPwad(gameDataPath(l.wad), l.level));
        EXPECT_EQ(r.exitCode, 0) << name;
        const auto want = golden.find(name);
        ASSERT_NE(want, golden.end()) << name;
        if (sha256Hex(r.output) == want->second) continue;
        const auto summary = summaries.find(name);
        ADD_FAILURE() << name << ": the output bytes changed\n  recorded: "
                      << (summary == summaries.end() ? "(no summary)" : summary->second)
                      << "\n  now:      " << builtLevelSummary(readBuiltLevel(r.output));
    }
}

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(sha256Hex(std::vector<uint8_t>(abc.begin(), abc.end())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
