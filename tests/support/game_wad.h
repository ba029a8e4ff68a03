// Pieces of a game WAD for tests: TEXTURE lumps and flats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A TEXTURE1/TEXTURE2 lump: the count, the offsets, then one 22-byte record
// per name (the name, then zeros where the sizes and patches would be).
std::vector<uint8_t> textureLump(const std::vector<std::string>& names);

// A 4096-byte flat whose pixel (x, y) is (x + 3 y + seed) mod 256.
std::vector<uint8_t> patternFlat(int seed);
inline uint8_t patternPixel(int x, int y, int seed) { return static_cast<uint8_t>(x + 3 * y + seed); }
