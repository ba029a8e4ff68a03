// The File menu's New, Open, Save and Save As, and the level chooser that
// Open runs on a file with several levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/user/user.h"

void newCommand(HWND window);
void openCommand(HWND window);
// Save As when no file is named yet; otherwise writes the named file.
void saveCommand(HWND window);
void saveAsCommand(HWND window);

// True when `path` names the game's main WAD: the same file under any form
// of its path (another letter case, a relative path, a link), so that the
// editor never writes it.
bool isGameWad(const std::string& path);

// The level chooser (dialog CHOOSE_BOX): the name the user picked from
// `levelNames`, or none when the dialog was cancelled.
std::optional<std::string> chooseLevel(const std::vector<std::string>& levelNames);
BOOL CHOOSELEVELPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
