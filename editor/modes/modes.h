// The procedures of the four editing modes. The main window hands them every
// message it does not handle itself: mouse, keyboard, creation, background
// erase, and the Zoom/Pan window's UM_ADD and UM_DELETE. Until the modes are
// built, each passes everything to the default processing.
#pragma once

#include "platform/user/user.h"

LRESULT thingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT vertexModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT linedefModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sectorModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
