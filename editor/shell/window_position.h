// The tool windows' screen positions, kept in the configuration file under a
// pair of keys per window: read when the window is created, written when it
// is destroyed (at exit, visible or not).
#pragma once

#include "platform/user/user.h"

struct PositionKeys {
    const char* x;
    const char* y;
};

constexpr PositionKeys buttonBarPositionKeys{"ButtonBarX", "ButtonBarY"};
constexpr PositionKeys thingEditorPositionKeys{"ThingX", "ThingY"};
constexpr PositionKeys sectorEditorPositionKeys{"SectorX", "SectorY"};
constexpr PositionKeys linedefEditorPositionKeys{"LineDefX", "LineDefY"};
constexpr PositionKeys sidedefEditorPositionKeys{"SideDefX", "SideDefY"};

// A window without a stored position opens at (32, 32).
constexpr int defaultToolWindowPosition = 32;

// Moves the window's top-left corner to the stored position, keeping its
// size, without repainting.
void restoreWindowPosition(HWND window, const PositionKeys& keys);
// Stores the window's top-left corner as decimal text.
void saveWindowPosition(HWND window, const PositionKeys& keys);

// The part of a tool window's dialog procedure that places it: restores the
// position on WM_INITDIALOG and saves it on WM_DESTROY. TRUE when the message
// was one of the two.
BOOL placeToolWindow(HWND window, UINT message, const PositionKeys& keys);
