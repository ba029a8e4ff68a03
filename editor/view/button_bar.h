// The Zoom/Pan window: a small tool window beside the map that pans and
// zooms the view, passes "+" and minus to the active mode, and holds the grid
// settings. For now its procedure places the window and keeps its position.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

// Vertex drags snap to the grid when non-zero; the grid's spacing in map
// units. Read at start-up, written at exit; the defaults are what a missing
// configuration key gives.
extern int16_t gridSnap;
extern int16_t gridSize;
constexpr int16_t defaultGridSnap = 32;
constexpr int16_t defaultGridSize = 32;

// Both back to their defaults (tests call it between cases).
void resetGrid();

BOOL BUTTONBARMSGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
