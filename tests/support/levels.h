// Real levels for tests and benchmarks: the levels of an IWAD, and a level
// copied into a one-level PWAD (marker and the ten lumps in the game's order),
// with its node lumps (SEGS, SSECTORS, NODES, REJECT, BLOCKMAP) emptied so
// that a node builder starts from the level as an editor saves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Names of the level markers of a WAD (an entry followed by THINGS), in order.
std::vector<std::string> levelNames(const std::string& wadPath);

// The one-level PWAD of `level`; node lumps emptied unless keepNodes.
std::vector<uint8_t> extractLevelPwad(const std::string& wadPath, const std::string& level, bool keepNodes = false);

// The 100 Freedoom levels: {IWAD file name, level name}.
struct RealLevel {
    std::string wad;  // "freedoom1.wad", "freedoom2.wad" or "freedm.wad"
    std::string level;
};
std::vector<RealLevel> allFreedoomLevels();
