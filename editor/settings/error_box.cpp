/*
 * Blocks the caller in a modal box until the user dismisses it.
 */
#include "editor/settings/error_box.h"

#include "platform/user/user.h"

void showError(HWND owner, const std::string& text) {
    MessageBox(owner, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}
