/*
 * Each of the four mode procedures passes its message and both parameters unchanged to
 * DefWindowProc and returns that result, so no editing state is read or changed here.
 */
#include "editor/modes/modes.h"

LRESULT thingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT vertexModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT linedefModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT sectorModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}
