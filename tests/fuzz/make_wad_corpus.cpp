// Writes a small seed corpus for the WAD reader fuzzer into the given folder.
#include <cstdio>
#include <string>

#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wad_corpus FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];

    LevelRecords room;
    // The corners run clockwise, so each line has the room on its right, where its own sidedef is;
    // -1 means no left side.
    room.vertexes = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
    room.linedefs = {{0, 1, 1, 0, 0, 0, -1}, {1, 2, 1, 0, 0, 1, -1}, {2, 3, 1, 0, 0, 2, -1}, {3, 0, 1, 0, 0, 3, -1}};
    // Zeroed fields give offsets of 0 and sector 0, the only sector, so all four walls can share
    // this value.
    Sidedef side{};
    setLumpName(side.upperTexture, "-");
    setLumpName(side.lowerTexture, "-");
    setLumpName(side.middleTexture, "STARTAN3");
    room.sidedefs = {side, side, side, side};
    Sector sector{0, 128, {}, {}, 160, 0, 0};
    setLumpName(sector.floorFlat, "FLOOR4_8");
    setLumpName(sector.ceilingFlat, "CEIL3_5");
    room.sectors = {sector};
    room.things = {{32, 32, 90, 1, 7}};

    WadBuilder oneLevel;
    addLevel(oneLevel, "MAP01", room);
    oneLevel.writeTo(dir + "/one_level.wad");

    WadBuilder twoLevels;
    addLevel(twoLevels, "MAP01", room);
    addLevel(twoLevels, "MAP02", room);
    // With the directory ahead of lump data stored in reverse, lumps are found only through their
    // directory positions.
    twoLevels.magic("IWAD").directoryPlace(WadBuilder::DirectoryPlace::beforeData).reverseDataOrder();
    twoLevels.writeTo(dir + "/two_levels_directory_first.wad");

    WadBuilder odd;
    // 25 bytes hold two 10-byte things and half of a third; position 123456 is far past the end of
    // so small a file.
    odd.magic("JUNK").lump("THINGS", std::vector<uint8_t>(25, 1)).markerAt("MAP07", 123456);
    odd.writeTo(dir + "/odd.wad");
    return 0;
}
