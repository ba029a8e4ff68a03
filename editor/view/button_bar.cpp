#include "editor/view/button_bar.h"

#include "editor/resources/resource_ids.h"
#include "editor/settings/window_position.h"

int16_t gridSnap = defaultGridSnap;
int16_t gridSize = defaultGridSize;

void resetGrid() {
    gridSnap = defaultGridSnap;
    gridSize = defaultGridSize;
}

namespace {

// The grid controls show the settings read at start-up.
void showGrid(HWND window) {
    CheckDlgButton(window, idSnapBox, gridSnap != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(window, idGridSizeBox, static_cast<UINT>(gridSize), TRUE);
}

}  // namespace

BOOL BUTTONBARMSGPROC(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) showGrid(window);
    return placeToolWindow(window, message, buttonBarPositionKeys);
}
