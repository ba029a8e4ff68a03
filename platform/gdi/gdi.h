// The drawing services of the window system: drawing contexts, drawing
// objects, mixes, lines, rectangles, bitmaps, palettes and block transfers,
// with the platform's names and numbers. Everything draws through our own
// rasteriser, so every result is exact to the pixel.
#pragma once

#include "platform/win_types.h"

// Colour of one pixel of a drawing context; CLR_INVALID when outside it.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
