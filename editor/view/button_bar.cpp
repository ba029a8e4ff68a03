#include "editor/view/button_bar.h"

#include <algorithm>

#include "editor/resources/resource_ids.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/settings/window_position.h"
#include "editor/state/view_state.h"

int16_t gridSnap = defaultGridSnap;
int16_t gridSize = defaultGridSize;

void resetGrid() {
    gridSnap = defaultGridSnap;
    gridSize = defaultGridSize;
}

int16_t snapToGrid(int16_t c) {
    if (gridSnap == 0 || gridSize <= 0) return c;
    return static_cast<int16_t>(c - c % gridSize);
}

int16_t readGridSize(std::string_view text) {
    // Leading spaces are skipped, as the platform reads a number from a box.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty()) return 0;
    int value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return 0;
        value = std::min(value * 10 + (digit - '0'), 32767);
    }
    return static_cast<int16_t>(value);
}

namespace {

// The grid controls show the settings read at start-up.
void showGrid(HWND window) {
    CheckDlgButton(window, idSnapBox, gridSnap != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(window, idGridSizeBox, static_cast<UINT>(gridSize), TRUE);
}

void redrawMap() { InvalidateRect(mainWindow, nullptr, TRUE); }

// Each arrow moves the picture 20 pixels at the present zoom.
void pan(int16_t& offset, int direction) {
    offset = wrap(offset + direction * 20 * viewScale);
    redrawMap();
}

// Zooming keeps the map point under the reference pixel (400, 300) in place:
// one step of scale moves that point by 400 and 300 map units.
void zoomIn() {
    if (viewScale <= 1) return;
    viewScale = wrap(viewScale - 1);
    viewOffsetX = wrap(viewOffsetX - viewReferenceX);
    viewOffsetY = wrap(viewOffsetY + viewReferenceY);
    redrawMap();
}

void zoomOut() {
    if (viewScale >= 20) return;
    viewScale = wrap(viewScale + 1);
    viewOffsetX = wrap(viewOffsetX + viewReferenceX);
    viewOffsetY = wrap(viewOffsetY - viewReferenceY);
    redrawMap();
}

void readGridBox(HWND window) {
    char text[32] = {};
    GetDlgItemText(window, idGridSizeBox, text, sizeof text);
    gridSize = readGridSize(text);
}

// Every notification of a control counts: the grid box is read on each
// change of its text and each focus change alike. Enter and Escape (ids 1
// and 2) and the ids 208 to 211 do nothing, so the keyboard cannot close
// the window.
void command(HWND window, int id) {
    switch (id) {
        case idPanUp:
            return pan(viewOffsetY, -1);  // up: the picture moves down
        case idPanDown:
            return pan(viewOffsetY, +1);
        case idPanLeft:
            return pan(viewOffsetX, +1);  // left
        case idPanRight:
            return pan(viewOffsetX, -1);
        case idZoomIn:
            return zoomIn();
        case idZoomOut:
            return zoomOut();
        case idAdd:
            SendMessage(mainWindow, UM_ADD, 0, 0);
            return;
        case idDelete:
            SendMessage(mainWindow, UM_DELETE, 0, 0);
            return;
        case idSnapBox:
            gridSnap = IsDlgButtonChecked(window, idSnapBox) == BST_CHECKED ? 1 : 0;
            return;
        case idGridSizeBox:
            return readGridBox(window);
        default:
            return;
    }
}

}  // namespace

BOOL BUTTONBARMSGPROC(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            showGrid(window);
            return placeToolWindow(window, message, buttonBarPositionKeys);
        case WM_COMMAND:
            command(window, LOWORD(wParam));
            return TRUE;
        default:
            return placeToolWindow(window, message, buttonBarPositionKeys);
    }
}
