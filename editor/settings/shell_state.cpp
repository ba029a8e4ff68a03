/*
 * Defines the globals through which the shell's parts share paths, window placement and handles.
 * The start values stand twice, here and in resetShellState, so a new variable needs a line in
 * both.
 */
#include "editor/settings/shell_state.h"

HINSTANCE instance = nullptr;
std::string configPath;
std::string gameDirectory;
std::string gameWadPath;
int16_t showState = defaultShowState;
Rect16 mainRect = defaultMainRect;
HWND mainWindow = nullptr;
HWND buttonBarWindow = nullptr;
HWND thingEditorWindow = nullptr;
HWND sectorEditorWindow = nullptr;
HWND linedefEditorWindow = nullptr;
HWND sidedefEditorWindow = nullptr;
HDC mainDC = nullptr;
HPALETTE gamePalette = nullptr;
HPALETTE previousPalette = nullptr;

// Only the variables are cleared: no window is destroyed and no drawing context or palette
// released.
void resetShellState() {
    instance = nullptr;
    configPath.clear();
    gameDirectory.clear();
    gameWadPath.clear();
    showState = defaultShowState;
    mainRect = defaultMainRect;
    mainWindow = buttonBarWindow = thingEditorWindow = nullptr;
    sectorEditorWindow = linedefEditorWindow = sidedefEditorWindow = nullptr;
    mainDC = nullptr;
    gamePalette = previousPalette = nullptr;
}
