// The drawing services of the window system: drawing contexts, drawing
// objects, mixes, lines, rectangles, bitmaps, palettes and block transfers,
// with the platform's names and numbers. Everything draws through our own
// rasteriser, so every result is exact to the pixel.
//
// Window surfaces hold true colours. Bitmaps made compatible with a window's
// context hold 8-bit palette indexes, as on a 256-colour display; an 8-bit
// bitmap shows in the colours of the palette selected into the memory
// context that holds it.
#pragma once

#include "platform/win_types.h"

// --- Colours ------------------------------------------------------------------

// GetPixel's and SetPixel's answer for a point outside the context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// A colour that names entry `i` of the context's palette.
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
// A colour matched to the nearest entry of the context's palette where the
// target holds palette indexes; the colour itself elsewhere.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// --- Drawing contexts -----------------------------------------------------------

// A memory context holds a 1 x 1 stock bitmap until a bitmap is selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// --- Drawing objects --------------------------------------------------------------

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Stock objects; deleting one does nothing.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_PALETTE = 15;

// Pens are one pixel wide: width 0 or 1. Wider pens are not made (NULL).
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(int index);
// Selects a pen, brush or bitmap and returns the one it replaces (NULL when
// the object cannot be selected there). Palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Refuses (FALSE) an object that is still selected into a context.
BOOL DeleteObject(HGDIOBJ object);

// --- Mixes ---------------------------------------------------------------------------

// The binary mixes of pen P and pixel D.
constexpr int R2_BLACK = 1;         // 0
constexpr int R2_NOTMERGEPEN = 2;   // NOT(P OR D)
constexpr int R2_MASKNOTPEN = 3;    // D AND NOT P
constexpr int R2_NOTCOPYPEN = 4;    // NOT P
constexpr int R2_MASKPENNOT = 5;    // P AND NOT D
constexpr int R2_NOT = 6;           // NOT D
constexpr int R2_XORPEN = 7;        // P XOR D
constexpr int R2_NOTMASKPEN = 8;    // NOT(P AND D)
constexpr int R2_MASKPEN = 9;       // P AND D
constexpr int R2_NOTXORPEN = 10;    // NOT(P XOR D)
constexpr int R2_NOP = 11;          // D
constexpr int R2_MERGENOTPEN = 12;  // D OR NOT P
constexpr int R2_COPYPEN = 13;      // P
constexpr int R2_MERGEPENNOT = 14;  // P OR NOT D
constexpr int R2_MERGEPEN = 15;     // P OR D
constexpr int R2_WHITE = 16;        // 1

// Returns the previous mix, or 0 (and changes nothing) for an unknown one.
int SetROP2(HDC dc, int mix);
int GetROP2(HDC dc);

// --- Lines and areas ---------------------------------------------------------------------

// MoveTo returns the previous position, x in the low word and y in the high.
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws from the current position to (x, y), which is left out, so a chain of
// lines paints each shared point once and a line drawn twice in an inverting
// mix leaves every pixel as it was. (x, y) becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
// Outline with the pen and inside with the brush, both in the context's mix;
// right and bottom are outside the figure.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Copies the brush over the rectangle, whatever the context's mix.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverts every pixel of the rectangle, whatever the context's mix.
BOOL InvertRect(HDC dc, const RECT* rect);

COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour actually set.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// --- Bitmaps and block transfers ---------------------------------------------------------

// Raster operations of the block transfers: the mix of brush pattern P,
// source S and destination D.
constexpr DWORD SRCCOPY = 0x00CC0020;     // S
constexpr DWORD SRCPAINT = 0x00EE0086;    // S OR D
constexpr DWORD SRCAND = 0x008800C6;      // S AND D
constexpr DWORD SRCINVERT = 0x00660046;   // S XOR D
constexpr DWORD NOTSRCCOPY = 0x00330008;  // NOT S
constexpr DWORD DSTINVERT = 0x00550009;   // NOT D
constexpr DWORD PATCOPY = 0x00F00021;     // P
constexpr DWORD PATINVERT = 0x005A0049;   // P XOR D
constexpr DWORD BLACKNESS = 0x00000042;   // 0
constexpr DWORD WHITENESS = 0x00FF0062;   // 1

// A bitmap with the pixel format of the context's target: 8-bit palette
// indexes for a window's context, the selected bitmap's format for a memory
// context.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes must be 1 and bitsPerPixel 8 (palette indexes) or 32 (blue, green,
// red, unused); `bits` (may be NULL) as for SetBitmapBits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Rows top first, each padded to an even number of bytes. Return the number
// of bytes copied.
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);

struct BITMAP {
    LONG bmType;  // 0
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;  // bytes per row, even
    WORD bmPlanes;      // 1
    WORD bmBitsPixel;   // 8 or 32
    void* bmBits;       // NULL: the bits are reached through GetBitmapBits
};
// Describes a bitmap (the only kind of object described here): fills
// `buffer` with a BITMAP when `size` is large enough and returns the bytes
// written, else 0.
int GetObject(HGDIOBJ object, int size, void* buffer);

// Both contexts may be the same; `source` may be NULL for operations that
// do not read it. Pixels outside either context are left out.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// A block filled with the selected brush through the operation.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// --- Palettes ----------------------------------------------------------------------------

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A header followed by palNumEntries entries (the block is usually made
// larger than this struct to hold them).
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// Takes 1 to 256 entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Colours come from the context's palette directly, so realizing maps every
// entry; returns their number.
UINT RealizePalette(HDC dc);
// The first entry with the least squared distance; CLR_INVALID without a palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// --- Layer services beyond the platform's -----------------------------------------------

// Drawing objects and contexts alive now (stock objects excluded), so tests
// can check that a program releases what it made.
int gdiLiveObjectCount();
