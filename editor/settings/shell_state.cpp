#include "editor/settings/shell_state.h"

HINSTANCE instance = nullptr;
std::string configPath;
std::string gameDirectory;
std::string gameWadPath;
int16_t showState = 1;
Rect16 mainRect{0, 0, 640, 480};
HWND mainWindow = nullptr;
HWND buttonBarWindow = nullptr;
HWND thingEditorWindow = nullptr;
HWND sectorEditorWindow = nullptr;
HWND linedefEditorWindow = nullptr;
HWND sidedefEditorWindow = nullptr;
HDC mainDC = nullptr;
HPALETTE gamePalette = nullptr;
HPALETTE previousPalette = nullptr;

void resetShellState() {
    instance = nullptr;
    configPath.clear();
    gameDirectory.clear();
    gameWadPath.clear();
    showState = 1;
    mainRect = {0, 0, 640, 480};
    mainWindow = buttonBarWindow = thingEditorWindow = nullptr;
    sectorEditorWindow = linedefEditorWindow = sidedefEditorWindow = nullptr;
    mainDC = nullptr;
    gamePalette = previousPalette = nullptr;
}
