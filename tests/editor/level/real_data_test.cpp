#include <gtest/gtest.h>

#include "editor/level/level.h"
#include "editor/level/load_level.h"
#include "editor/level/write_pwad.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

struct OpenWad {
    explicit OpenWad(const std::string& path) {
        EXPECT_TRUE(file.open(path)) << path;
        directory = file.readDirectory(file.readHeader());
    }
    WadFile file;
    std::vector<LumpEntry> directory;
};

// Every level of a game WAD, picked in the level chooser and saved, gives a
// file of exactly that level's marker and ten lumps, each lump byte for byte
// as in the game WAD and the marker with the offset it had there.
TEST(RealLevelTest, EveryLevelChosenFromTheGameWadSavesAsItsElevenEntries) {
    TempDir dir;
    for (const char* wadName : {"freedoom2.wad", "freedm.wad"}) {
        const std::string path = gameDataPath(wadName);
        const OpenWad game(path);
        int identical = 0;
        const std::vector<std::string> names = levelNames(path);
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(wadName) + " " + name);
            ASSERT_TRUE(loadLevel(path, [&](const std::vector<std::string>&) { return name; }).loaded);
            ASSERT_FALSE(writePwad(dir.file("out.wad")));
            const int first = level.firstEntry;
            const OpenWad saved(dir.file("out.wad"));
            ASSERT_EQ(saved.directory.size(), 11u);
            EXPECT_EQ(lumpNameString(saved.directory[0].name), name);
            EXPECT_EQ(saved.directory[0].offset, game.directory[static_cast<size_t>(first)].offset);
            EXPECT_EQ(saved.directory[0].size, 0);
            bool same = true;
            for (size_t k = 0; k < 11; ++k) {
                const LumpEntry& want = game.directory[static_cast<size_t>(first) + k];
                same = same && lumpNameString(saved.directory[k].name) == lumpNameString(want.name) &&
                       saved.file.readLump(saved.directory[k]) == game.file.readLump(want);
            }
            EXPECT_TRUE(same);
            identical += same ? 1 : 0;
        }
        EXPECT_EQ(identical, static_cast<int>(names.size()));
        std::printf("%s: %d of %zu levels saved identical\n", wadName, identical, names.size());
    }
    resetLevel();
}

// Every Freedoom level as a one-level PWAD, node lumps kept, is loaded and
// saved back to the same bytes.
TEST(RealLevelTest, EveryOneLevelPwadRoundTripsByteForByte) {
    TempDir dir;
    int identical = 0;
    const std::vector<RealLevel> all = allFreedoomLevels();
    for (const RealLevel& real : all) {
        SCOPED_TRACE(real.wad + " " + real.level);
        const std::vector<uint8_t> pwad = extractLevelPwad(gameDataPath(real.wad), real.level, true);
        writeFileBytes(dir.file("in.wad"), pwad);
        ASSERT_TRUE(loadLevel(dir.file("in.wad"), {}).loaded);
        ASSERT_FALSE(writePwad(dir.file("out.wad")));
        const bool same = readFileBytes(dir.file("out.wad")) == pwad;
        EXPECT_TRUE(same);
        identical += same ? 1 : 0;
    }
    std::printf("%d of %zu one-level PWADs round-tripped byte for byte\n", identical, all.size());
    resetLevel();
}

// A WAD without MAP markers is one level of its whole directory: the
// thousands of entries of the game WAD are all held and saved back whole.
TEST(RealLevelTest, WadWithoutMapMarkersSavesEveryEntry) {
    TempDir dir;
    const std::string path = gameDataPath("freedoom1.wad");
    ASSERT_TRUE(loadLevel(path, {}).loaded);
    ASSERT_FALSE(writePwad(dir.file("out.wad")));
    const OpenWad game(path), saved(dir.file("out.wad"));
    ASSERT_EQ(saved.directory.size(), game.directory.size());
    size_t differing = 0;
    for (size_t k = 0; k < game.directory.size(); ++k) {
        const bool same = lumpNameString(saved.directory[k].name) == lumpNameString(game.directory[k].name) &&
                          saved.file.readLump(saved.directory[k]) == game.file.readLump(game.directory[k]);
        differing += same ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u);
    std::printf("freedoom1.wad: %zu entries saved, %zu differ\n", game.directory.size(), differing);
    resetLevel();
}

}  // namespace
