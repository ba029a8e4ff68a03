// Inside the drawing services: where a context draws, and the small steps
// every drawing call shares (clipping, colours, reporting changes).
#pragma once

#include "platform/gdi/objects.h"

namespace gdi {

RECT intersect(const RECT& a, const RECT& b);
bool isEmpty(const RECT& r);
RECT unite(const RECT& a, const RECT& b);
// A rectangle from a corner and a signed extent, without overflow.
RECT spanOf(int x, int y, int width, int height);
bool inside(const RECT& r, int x, int y);

// Where a context draws: its pixels, and the part of them it may touch.
struct Target {
    Raster raster;
    RECT bounds;
};
Target targetOf(HDC dc);

// Tells a window's owner that `area` changed (nothing for an empty area or
// a memory context).
void report(HDC dc, const RECT& area);

uint32_t pixelFor(HDC dc, COLORREF c, int depth);
// A pen or brush colour through a mix, for one target.
PixelOp opFor(HDC dc, MixTable table, COLORREF c, int depth);
// Applies `table` with `brush` (nullptr: black) over `area`, clipped to the
// target; returns what it covered.
RECT fillWith(HDC dc, const Target& t, RECT area, MixTable table, const Brush* brush);

uint32_t readPixel(const Raster& r, int x, int y);
void writePixel(const Raster& r, int x, int y, uint32_t v);

}  // namespace gdi
