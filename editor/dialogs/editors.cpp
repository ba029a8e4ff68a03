/*
 * Four window procedures that drop both message parameters and return what placeToolWindow
 * answers; they differ only in the position keys passed, so each window has its own set.
 */
#include "editor/dialogs/editors.h"

#include "editor/settings/window_position.h"

BOOL THINGPROC(HWND window, UINT message, WPARAM, LPARAM) {
    return placeToolWindow(window, message, thingEditorPositionKeys);
}

BOOL SECTORPROC(HWND window, UINT message, WPARAM, LPARAM) {
    return placeToolWindow(window, message, sectorEditorPositionKeys);
}

BOOL LINEDEFPROC(HWND window, UINT message, WPARAM, LPARAM) {
    return placeToolWindow(window, message, linedefEditorPositionKeys);
}

BOOL SIDEDEFPROC(HWND window, UINT message, WPARAM, LPARAM) {
    return placeToolWindow(window, message, sidedefEditorPositionKeys);
}
