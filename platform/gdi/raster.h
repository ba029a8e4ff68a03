// The pixel core: mixes, lines, fills and block copies over a plain view of
// pixels. No handles and no Qt here; the contexts resolve colours and clip
// rectangles before they call in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

namespace gdi {

// Rows of 8-bit palette indexes or of 32-bit 0xffRRGGBB values.
struct Raster {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;  // bytes from one row to the next
    int depth = 32;        // bits per pixel: 8 or 32
};

// Every mix is a truth table: bit (p << 2 | s << 1 | d) of the table is the
// result for pattern (pen or brush) bit p, source bit s and destination bit d.
using MixTable = uint8_t;

// The table of a binary mix R2_BLACK..R2_WHITE (the source does not count).
MixTable binaryMix(int rop2);
// The table carried in bits 16-23 of a raster operation code.
constexpr MixTable ternaryMix(DWORD rop) { return static_cast<MixTable>(rop >> 16); }
constexpr bool mixReadsSource(MixTable t) { return ((t >> 2) & 0x33) != (t & 0x33); }

// The one pixel formula, bit by bit over whole words.
uint32_t mix(MixTable table, uint32_t p, uint32_t s, uint32_t d);

// With pattern and source fixed, a mix is d' = (d AND keep) XOR flip.
struct PixelOp {
    uint32_t keep;
    uint32_t flip;
};
PixelOp reduceMix(MixTable table, uint32_t p, uint32_t s, int depth);

// Applies `op` to the pixels of `area`, which lies inside the raster.
void fillArea(const Raster& r, const RECT& area, PixelOp op);

// Applies `op` along the line from `from` to `to`, leaving out `to`, to the
// pixels that lie inside `clip` (which lies inside the raster). The pixel
// choice does not depend on the clip. Returns the touched pixels' bounds
// (empty when none).
RECT drawLine(const Raster& r, const RECT& clip, POINT from, POINT to, PixelOp op);

}  // namespace gdi
