/*
 * Builds the bytes of texture lumps and flats directly in memory, with no WAD around them.
 */
#include "tests/support/game_wad.h"

#include "base/byte_order.h"
#include "wad/lump_name.h"

std::vector<uint8_t> textureLump(const std::vector<std::string>& names) {
    constexpr size_t recordBytes = 22;
    const size_t count = names.size();
    std::vector<uint8_t> lump(4 + 4 * count + recordBytes * count, 0);
    writeInt32(lump.data(), static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // Offsets count from the lump's start: two names give records at 12 and 34 in a lump of 56
        // bytes.
        const size_t at = 4 + 4 * count + recordBytes * i;
        writeInt32(lump.data() + 4 + 4 * i, static_cast<int32_t>(at));
        setLumpName(reinterpret_cast<char*>(lump.data() + at), names[i].c_str());
    }
    return lump;
}

std::vector<uint8_t> patternFlat(int seed) {
    std::vector<uint8_t> flat(4096);
    // Pixels are stored row by row, and patternPixel's cast to a byte does the wrapping.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) flat[static_cast<size_t>(64 * y + x)] = patternPixel(x, y, seed);
    return flat;
}
