// The four property editors: modeless tool windows owned by the main window,
// made at start-up and destroyed with it. For now each procedure places its
// window where it was last left and stores the position when destroyed.
#pragma once

#include "platform/user/user.h"

BOOL THINGPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SECTORPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LINEDEFPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SIDEDEFPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
