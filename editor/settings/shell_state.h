// The editor shell's process-wide state: where the configuration and the game
// live, how the main window is shown, the main window and its five tool
// windows, the main window's drawing context and the game palette.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

// --- Paths -------------------------------------------------------------------

extern HINSTANCE instance;      // the program's instance: resources and windows
extern std::string configPath;  // the Windows directory followed by "\KIVEDIT.INI"
// The configuration file's section of the editor's own keys.
constexpr const char* configSection = "CONFIG";
extern std::string gameDirectory;  // key DoomDirectory, as written (no trailing backslash added)
extern std::string gameWadPath;    // gameDirectory followed by "\DOOM2.WAD"

// --- The main window's place ---------------------------------------------------

struct Rect16 {
    int16_t left, top, right, bottom;
};

// How the main window is shown: 1 normal, 2 minimized, 3 maximized (the show
// commands of the same numbers).
extern int16_t showState;
// The main window's last normal rectangle in screen pixels, kept while it is
// neither minimized nor maximized.
extern Rect16 mainRect;
// Both at the start, and what missing configuration keys give.
constexpr int16_t defaultShowState = 1;
constexpr Rect16 defaultMainRect{0, 0, 640, 480};

// --- Windows and drawing --------------------------------------------------------

extern HWND mainWindow;
extern HWND buttonBarWindow;  // the Zoom/Pan window
extern HWND thingEditorWindow;
extern HWND sectorEditorWindow;
extern HWND linedefEditorWindow;
extern HWND sidedefEditorWindow;

// The main window's own drawing context, fetched once and kept for the run.
extern HDC mainDC;
extern HPALETTE gamePalette;      // none when the game WAD gave none
extern HPALETTE previousPalette;  // the one mainDC held before gamePalette

// Everything above back to its start value (tests call it between cases).
void resetShellState();
