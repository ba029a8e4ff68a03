/*
 * Runs the readers on real game data instead of built files. One test checks the count and order
 * of the collected levels. The other extracts a level to a temporary WAD and reads it back through
 * WadFile.
 */
#include <gtest/gtest.h>

#include "tests/support/game_data.h"
#include "tests/support/levels.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"
#include "wad/records.h"
#include "wad/wad_file.h"

namespace {

TEST(RealData, TheHundredFreedoomLevelsAreFound) {
    const auto all = allFreedoomLevels();
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front().level, "E1M1");
    EXPECT_EQ(all[36].level, "MAP01");
}

TEST(RealData, AnExtractedLevelKeepsItsRecordsAndEmptiesItsNodes) {
    const std::string iwad = gameDataPath("freedoom2.wad");
    const auto pwad = extractLevelPwad(iwad, "MAP12");
    TempDir temp;
    writeFileBytes(temp.file("map12.wad"), pwad);
    WadFile f;
    ASSERT_TRUE(f.open(temp.file("map12.wad")));
    const auto dir = f.readDirectory(f.readHeader());
    // The marker and the ten lumps of levelLumpOrder, so lump i of that table is entry i + 1.
    ASSERT_EQ(dir.size(), 11u);
    EXPECT_TRUE(lumpNameEquals(dir[0].name, "MAP12"));
    EXPECT_TRUE(lumpNameEquals(dir[2].name, "LINEDEFS"));
    EXPECT_EQ(dir[2].size / recordSize<Linedef>, 10884);
    // These are SEGS, SSECTORS, NODES, REJECT and BLOCKMAP.
    for (size_t i : {5u, 6u, 7u, 9u, 10u}) EXPECT_EQ(dir[i].size, 0) << lumpNameString(dir[i].name);
}

}  // namespace
