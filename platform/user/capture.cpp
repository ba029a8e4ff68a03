// Mouse capture: while a window holds it, every mouse message goes to it,
// from anywhere (widgets.cpp).
#include "platform/user/window_internal.h"

HWND SetCapture(HWND window) {
    HWND previous = GetCapture();
    userState::capture = isLiveWindow(window) ? window : nullptr;
    return previous;
}

BOOL ReleaseCapture() {
    userState::capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return isLiveWindow(userState::capture) ? userState::capture : nullptr; }
