/*
 * Finds levels in a WAD by the directory alone and rebuilds one of them as a PWAD through
 * WadBuilder. Each call opens the WAD anew, and failures come out as exceptions, so callers need
 * no result check.
 */
#include "tests/support/levels.h"

#include <stdexcept>

#include "tests/support/game_data.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

// The index counts from THINGS as 0, as in levelLumpOrder, not from the marker.
bool isNodeLump(size_t i) { return i == 4 || i == 5 || i == 6 || i == 8 || i == 9; }

WadFile openOrThrow(const std::string& path) {
    WadFile f;
    if (!f.open(path)) throw std::runtime_error("cannot open " + path);
    return f;
}

}  // namespace

std::vector<std::string> levelNames(const std::string& wadPath) {
    const WadFile f = openOrThrow(wadPath);
    const auto dir = f.readDirectory(f.readHeader());
    std::vector<std::string> names;
    // Written as i + 1 < size because size - 1 would wrap round on an empty directory.
    for (size_t i = 0; i + 1 < dir.size(); ++i)
        if (lumpNameEquals(dir[i + 1].name, "THINGS")) names.push_back(lumpNameString(dir[i].name));
    return names;
}

std::vector<uint8_t> extractLevelPwad(const std::string& wadPath, const std::string& level, bool keepNodes) {
    const WadFile f = openOrThrow(wadPath);
    const auto dir = f.readDirectory(f.readHeader());
    // Stops where fewer than ten entries follow, so dir[i + 1 + k] stays inside the directory. The
    // first marker of that name wins.
    for (size_t i = 0; i + 10 < dir.size(); ++i) {
        if (!lumpNameEquals(dir[i].name, level.c_str())) continue;
        WadBuilder b;
        b.marker(level.c_str());
        for (size_t k = 0; k < levelLumpCount; ++k) {
            const LumpEntry& e = dir[i + 1 + k];
            if (!lumpNameEquals(e.name, levelLumpOrder[k])) throw std::runtime_error(level + ": unexpected lump order");
            // An emptied lump still gets its directory entry, which keeps the ten-lump order
            // whole.
            b.lump(levelLumpOrder[k], keepNodes || !isNodeLump(k) ? f.readLump(e) : std::vector<uint8_t>{});
        }
        return b.build();
    }
    throw std::runtime_error("no level " + level + " in " + wadPath);
}

std::vector<RealLevel> allFreedoomLevels() {
    std::vector<RealLevel> all;
    for (const char* wad : {"freedoom1.wad", "freedoom2.wad", "freedm.wad"})
        for (const auto& name : levelNames(gameDataPath(wad))) all.push_back({wad, name});
    return all;
}
