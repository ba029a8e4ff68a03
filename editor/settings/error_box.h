// How the editor reports an error: a message box with the platform's default
// caption, an exclamation icon and an OK button.
#pragma once

#include <string>

#include "platform/win_types.h"

void showError(HWND owner, const std::string& text);
