#include "editor/view/button_bar.h"

#include "editor/settings/window_position.h"

int16_t gridSnap = 32;
int16_t gridSize = 32;

void resetGrid() { gridSnap = gridSize = 32; }

namespace {

constexpr int snapBox = 250;
constexpr int gridSizeBox = 251;

// The grid controls show the settings read at start-up.
void showGrid(HWND window) {
    CheckDlgButton(window, snapBox, gridSnap != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(window, gridSizeBox, static_cast<UINT>(gridSize), TRUE);
}

}  // namespace

BOOL BUTTONBARMSGPROC(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) showGrid(window);
    return placeToolWindow(window, message, buttonBarPositionKeys);
}
