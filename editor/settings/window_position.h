// The tool windows' screen positions, kept in the configuration file under a
// pair of keys per window: read when the window is created, written when it
// is destroyed (at exit, visible or not).
#pragma once

#include "editor/settings/shell_state.h"
#include "platform/user/user.h"

struct PositionKeys {
    const char* x;
    const char* y;
    // Where the window opens while the file has no position for it: around
    // the main window's first place (0, 0, 640 x 480), so that no two windows
    // shown together cover each other or the map. The Zoom/Pan window and the
    // Thing or Sector Editor stand to the right, the Linedef and Sidedef
    // Editors below.
    int defaultX;
    int defaultY;
};

constexpr PositionKeys buttonBarPositionKeys{"ButtonBarX", "ButtonBarY", 648, 0};
constexpr PositionKeys thingEditorPositionKeys{"ThingX", "ThingY", 744, 0};
constexpr PositionKeys sectorEditorPositionKeys{"SectorX", "SectorY", 744, 0};
constexpr PositionKeys linedefEditorPositionKeys{"LineDefX", "LineDefY", 0, 508};
constexpr PositionKeys sidedefEditorPositionKeys{"SideDefX", "SideDefY", 392, 508};

// Moves the window's top-left corner to the stored position, keeping its
// size, without repainting.
void restoreWindowPosition(HWND window, const PositionKeys& keys);
// Stores the window's top-left corner as decimal text.
void saveWindowPosition(HWND window, const PositionKeys& keys);

// The main window's rectangle as read from the configuration file, made one
// the screen can show: a rectangle too small (empty, inverted, wrapped past
// 32,767) gets the default size, one larger than the screen the screen's
// size, and the whole window is moved onto the screen.
Rect16 fitOnScreen(Rect16 rect);

// The part of a tool window's dialog procedure that places it: restores the
// position on WM_INITDIALOG and saves it on WM_DESTROY. TRUE when the message
// was one of the two.
BOOL placeToolWindow(HWND window, UINT message, const PositionKeys& keys);
