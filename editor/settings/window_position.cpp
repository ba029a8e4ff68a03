/*
 * Carries tool window positions between the screen and the configuration file, and separately
 * corrects a main rectangle the screen could not show. Reads and writes both go through
 * configPath, which must therefore be set before the first tool window is created.
 */
#include "editor/settings/window_position.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/settings/shell_state.h"
#include "platform/kernel/kernel.h"

namespace {

int readPosition(const char* key, int defaultValue) {
    // The call returns an unsigned number; narrowing it to 16 bits gives a stored -8 its sign
    // back.
    return static_cast<int16_t>(GetPrivateProfileInt(configSection, key, defaultValue, configPath.c_str()));
}

void writePosition(const char* key, LONG value) {
    WritePrivateProfileString(configSection, key, std::to_string(value).c_str(), configPath.c_str());
}

}  // namespace

void restoreWindowPosition(HWND window, const PositionKeys& keys) {
    SetWindowPos(window, nullptr, readPosition(keys.x, keys.defaultX), readPosition(keys.y, keys.defaultY), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void saveWindowPosition(HWND window, const PositionKeys& keys) {
    RECT rect{};
    GetWindowRect(window, &rect);
    writePosition(keys.x, rect.left);
    writePosition(keys.y, rect.top);
}

Rect16 fitOnScreen(Rect16 rect) {
    constexpr int smallest = 100, defaultWidth = 640, defaultHeight = 480;
    const int screenWidth = std::max(smallest, GetSystemMetrics(SM_CXSCREEN));
    const int screenHeight = std::max(smallest, GetSystemMetrics(SM_CYSCREEN));
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // One bad side replaces both: 640 x 50 becomes 640 x 480, not 640 x 100.
    if (width < smallest || height < smallest) width = defaultWidth, height = defaultHeight;
    width = std::min(width, screenWidth);
    height = std::min(height, screenHeight);
    // The limits above keep the upper bound at 0 or more, as clamp requires. On a screen 1920
    // wide, a left edge of 1500 with width 640 moves to 1280.
    const int left = std::clamp<int>(rect.left, 0, screenWidth - width);
    const int top = std::clamp<int>(rect.top, 0, screenHeight - height);
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width),
            static_cast<int16_t>(top + height)};
}

BOOL placeToolWindow(HWND window, UINT message, const PositionKeys& keys) {
    if (message == WM_INITDIALOG) {
        restoreWindowPosition(window, keys);
        return TRUE;
    }
    // The window still exists during WM_DESTROY, so its rectangle can still be read.
    if (message == WM_DESTROY) {
        saveWindowPosition(window, keys);
        return TRUE;
    }
    return FALSE;
}
