// The procedures of the four editing modes. The main window hands them every
// message it does not handle itself: the mouse messages, the Zoom/Pan
// window's UM_ADD and UM_DELETE, and the rest, which go on to the default
// processing. A handled message returns 0.
#pragma once

#include "platform/user/user.h"

LRESULT thingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT vertexModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT linedefModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sectorModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
