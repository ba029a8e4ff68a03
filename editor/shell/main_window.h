// The main window: it shows the map, carries the menu, keeps its own place
// and hands every other message to the active editing mode.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

constexpr const char* mainClassName = "KivEdit";

// The main window procedure. The platform's type of window procedures is
// named WNDPROC as well, hence the namespace.
namespace kivedit {
LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// The View menu's mode switch: checks the mode's menu item, shows the
// property editor that belongs to the mode and hides the others, ends a
// drag, repaints.
// Nothing happens when the mode is already active.
void selectMode(HWND window, int16_t mode);

// Runs a menu command; false for a number that is not a command.
bool runCommand(HWND window, int command);
