// The real engine plays every level that pex11 builds: dsda-doom, headless,
// on a demo made here in which the player walks and turns for 20 seconds of
// game time. A level fails when the engine reports an error, crashes, hangs
// or stops before the demo's last tic.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/byte_order.h"
#include "tests/nodes/real_build.h"
#include "tests/support/bsp/bsp_checker.h"
#include "tests/support/game_data.h"
#include "wad/lump_name.h"
#include "wad/wad_format.h"

namespace {

constexpr int demoTics = 20 * 35;

// A DOOM v1.9 demo: the 13-byte header (version 109, skill 3 of 1 to 5,
// episode, map, no deathmatch, respawn, fast or nomonsters, player 1 alone),
// then forward move, side move, turn and buttons per tic, then 0x80. The
// player walks forward and back, turning now and then, so the view sweeps
// across the level.
std::vector<uint8_t> walkingDemo(const std::string& level) {
    int episode = 1, map = 0;
    if (level.rfind("MAP", 0) == 0)
        map = std::stoi(level.substr(3));
    else
        episode = level[1] - '0', map = level[3] - '0';
    std::vector<uint8_t> demo = {109, 2, uint8_t(episode), uint8_t(map), 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int t = 0; t < demoTics; ++t) {
        const int8_t forward = (t / 70) % 2 == 0 ? 25 : -25;
        const int8_t side = (t / 105) % 3 == 1 ? 24 : 0;
        const int8_t turn = (t / 35) % 3 == 0 ? 8 : 0;
        demo.insert(demo.end(), {uint8_t(forward), uint8_t(side), uint8_t(turn), 0});
    }
    demo.push_back(0x80);
    return demo;
}

// Plays the level; an empty string when the whole demo played, else why not.
std::string playLevel(const RealLevel& level, const std::string& pwadPath, const TempDir& dir) {
    const std::string name = levelFileName(level);
    const std::string demo = dir.file(name + ".lmp"), home = dir.file(name + "-home");
    writeFileBytes(demo, walkingDemo(level.level));
    writeFileBytes(dir.file("no-input"), {});
    std::filesystem::create_directory(home);
    const ProcessResult run =
        runProcess({KIV_DSDA_DOOM, "-iwad", gameDataPath(level.wad), "-file", pwadPath, "-nosound", "-timedemo", demo},
                   {"HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, dir.file("no-input"),
                   dir.file(name + "-engine.log"), std::chrono::seconds(180));
    const std::string played = "Timed " + std::to_string(demoTics) + " gametics";
    if (run.started && !run.timedOut && run.exitCode == 0 && run.output.find(played) != std::string::npos) return "";
    const std::string how = !run.started   ? "did not start"
                            : run.timedOut ? "hung"
                            : run.signal   ? "died of signal " + std::to_string(run.signal)
                                           : "ended with " + std::to_string(run.exitCode);
    return name + ": the engine " + how + "\n" +
           run.output.substr(run.output.size() > 1500 ? run.output.size() - 1500 : 0);
}

// The engine waits on its frame timer most of the time: several games share
// a core.
unsigned enginesAtOnce() { return 8 * coreCount(); }

TEST(RealEngine, EveryFreedoomLevelBuiltByPex11Plays) {
    const std::vector<RealLevel> levels = allFreedoomLevels();
    ASSERT_EQ(levels.size(), 100u);
    TempDir dir;
    std::vector<std::string> failures(levels.size());
    forEachInParallel(levels.size(), coreCount(), [&](size_t i) {
        const Pex11Build built = buildWithPex11(extractLevelPwad(gameDataPath(levels[i].wad), levels[i].level), dir,
                                                levelFileName(levels[i]));
        failures[i] = built.error;
    });
    forEachInParallel(levels.size(), enginesAtOnce(), [&](size_t i) {
        if (failures[i].empty())
            failures[i] = playLevel(levels[i], dir.file(levelFileName(levels[i]) + "-built.wad"), dir);
    });
    for (const std::string& f : failures) EXPECT_EQ(f, "");
}

// The root node of a built level, found through the output's directory.
size_t rootNodeOffset(const std::vector<uint8_t>& pwad) {
    const WadHeader h = decodeWadHeader(pwad.data());
    for (int i = 0; i < h.lumpCount; ++i) {
        const LumpEntry e = decodeLumpEntry(pwad.data() + h.directoryOffset + i * lumpEntrySize);
        if (lumpNameEquals(e.name, "NODES")) return size_t(e.offset + e.size - 28);
    }
    return 0;
}

// The control of the test above: the same level plays when intact, and the
// engine fails once the root's right child points past the node table.
TEST(RealEngine, ABrokenNodeTableMakesTheEngineFail) {
    const RealLevel level{"freedoom2.wad", "MAP01"};
    TempDir dir;
    const auto input = extractLevelPwad(gameDataPath(level.wad), level.level);
    const Pex11Build built = buildWithPex11(input, dir, "intact");
    ASSERT_EQ(built.error, "");
    writeFileBytes(dir.file("intact.wad"), built.output);
    EXPECT_EQ(playLevel(level, dir.file("intact.wad"), dir), "");

    std::vector<uint8_t> broken = built.output;
    const size_t root = rootNodeOffset(broken);
    ASSERT_GT(root, 0u);
    writeUint16(&broken[root + 24], 0x7000);
    writeFileBytes(dir.file("broken.wad"), broken);
    EXPECT_TRUE(checkBuiltPwad(input, broken).failed(BspRule::nodeChild));
    EXPECT_NE(playLevel(level, dir.file("broken.wad"), dir), "");
}

}  // namespace
