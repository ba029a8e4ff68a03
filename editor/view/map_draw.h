// Drawing the map in the main window: every linedef as a line (with a tick
// on its right side in linedef and sector mode), vertexes and things as
// inverted squares, and the objects the active mode works on in red. The
// same routines serve the modes' feedback drawing between paints.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// --- Editing mode ------------------------------------------------------------

// 1 thing, 2 vertex, 3 linedef, 4 sector; set by the View menu.
constexpr int16_t thingMode = 1;
constexpr int16_t vertexMode = 2;
constexpr int16_t linedefMode = 3;
constexpr int16_t sectorMode = 4;
extern int16_t editMode;

// Half the side of a thing's square, in pixels; each paint in thing mode
// sets it from the scale (16 at scale 1 down to 2 from scale 6 on).
extern int16_t thingMarkHalf;
// Half the side of a vertex's square, in pixels, at every scale.
constexpr int16_t vertexMarkHalf = 3;

// --- Drawing objects ---------------------------------------------------------
// Made at start-up and deleted at exit. The normal colour is the complement
// of the background, so a line inverted on the background shows in exactly
// the colour normalPen draws.

constexpr COLORREF normalColour = RGB(255, 255, 95);
constexpr COLORREF highlightColour = RGB(255, 0, 0);
constexpr COLORREF backgroundColour = RGB(0, 0, 160);

extern HPEN normalPen;
extern HPEN highlightPen;
extern HPEN erasePen;  // draws in the background colour
extern HBRUSH backgroundBrush;

// Editing mode 1 and no drawing objects (tests call it between cases).
void resetMapDraw();

// --- Drawing -----------------------------------------------------------------

// Draws linedef `index` with the pen and mix selected in `dc`. A linedef
// whose index or vertexes lie outside the level's arrays draws nothing.
void drawLinedef(HDC dc, int16_t index);

// Inverts the mark square of half-side `half` around the map point's pixel
// (px, py): from (px - half, py - half) inclusive to (px + half, py + half)
// exclusive. Inverting it twice restores the surface.
void invertMark(HDC dc, int16_t x, int16_t y, int16_t half);

// The whole map, on a background already filled with backgroundBrush. Leaves
// the stock black pen selected.
void paintMap(HDC dc);
