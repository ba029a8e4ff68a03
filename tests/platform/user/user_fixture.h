// What the window system's tests share: a fixture that resets the layer,
// a window procedure that logs every message it gets, and helpers that run
// the message loop until it is empty.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"
#include "platform/user/window_internal.h"

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Logged& o) const {
        return window == o.window && message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};
std::ostream& operator<<(std::ostream& out, const Logged& m);

// Every message that reached loggingProc or loggingDialogProc, in order.
extern std::vector<Logged> messageLog;
// The messages of `log` that are among `kinds`.
std::vector<Logged> only(const std::vector<UINT>& kinds);

LRESULT loggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Logs, and answers TRUE for WM_INITDIALOG (focus the first control).
BOOL loggingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class "Logged" with loggingProc and the given style.
void registerLoggedClass(UINT style, HBRUSH background = nullptr);
HWND createLoggedWindow(DWORD style = WS_OVERLAPPEDWINDOW, HWND owner = nullptr);

// Gets and dispatches messages until the queue is empty (paints included).
void pumpAll();
// The same through IsDialogMessage(dialog) first, as the editor's loop does.
void pumpDialog(HWND dialog);

class UserTest : public testing::Test {
protected:
    void TearDown() override;
};
