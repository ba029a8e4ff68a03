// The Zoom/Pan window: a small tool window beside the map that pans and
// zooms the view, passes "+" and minus to the active mode as UM_ADD and
// UM_DELETE, and holds the grid settings that vertex drags snap to.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/user/user.h"

// Vertex drags snap to the grid when non-zero; the grid's spacing in map
// units. Read at start-up, written at exit, and read again from the window's
// Snap box and grid box on every command from them; the defaults are what a
// missing configuration key gives.
extern int16_t gridSnap;
extern int16_t gridSize;
constexpr int16_t defaultGridSnap = 32;
constexpr int16_t defaultGridSize = 32;

// Both back to their defaults (tests call it between cases).
void resetGrid();

// One coordinate of a vertex drag: moved toward zero to a multiple of
// gridSize (45 and -45 become 32 and -32 with spacing 32) when gridSnap is
// on. A spacing of 0 or below snaps nothing.
int16_t snapToGrid(int16_t c);

// The grid box's text as a spacing: an unsigned decimal number after any
// leading spaces, stored as 32767 when it is larger; 0 for a text that is
// empty or not a number.
int16_t readGridSize(std::string_view text);

BOOL BUTTONBARMSGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
