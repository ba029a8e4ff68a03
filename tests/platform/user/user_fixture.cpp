/*
 * Records the messages that reach test windows and dialogs in one global log, and runs the message
 * loop so that their effects can be checked. Both procedures append to the log before they answer,
 * and only() picks the kinds a test cares about. The two pumps share one loop and differ in how
 * they hand a message on. The class must be registered before a logged window is created, and
 * teardown empties the log for the next test.
 */
#include "tests/platform/user/user_fixture.h"

#include <QApplication>
#include <algorithm>
#include <ostream>

std::vector<Logged> messageLog;

std::ostream& operator<<(std::ostream& out, const Logged& m) {
    return out << "{" << m.window << ", 0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam
               << std::dec << "}";
}

std::vector<Logged> only(const std::vector<UINT>& kinds) {
    std::vector<Logged> selected;
    for (const Logged& m : messageLog) {
        if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end()) selected.push_back(m);
    }
    return selected;
}

LRESULT loggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog.push_back({window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

BOOL loggingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog.push_back({window, message, wParam, lParam});
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void registerLoggedClass(UINT style, HBRUSH background) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = loggingProc;
    wc.hbrBackground = background;
    wc.lpszClassName = "Logged";
    ASSERT_NE(RegisterClass(&wc), 0);
}

HWND createLoggedWindow(DWORD style, HWND owner) {
    return CreateWindow("Logged", "logged", style, 10, 20, 200, 100, owner, nullptr, programInstance(), nullptr);
}

namespace {

template <class Handle>
void pumpWith(Handle handle) {
    // The limit turns a window that keeps producing messages into a test failure instead of a
    // hang.
    for (int round = 0; round < 1000; ++round) {
        // Toolkit events come first in each round, since handling them can put new messages into
        // the queue.
        QApplication::processEvents();
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return;
        if (msg.message == WM_QUIT) {
            // The peek has already removed the quit message, so it is posted again with its exit
            // code for whoever reads the queue next.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        handle(msg);
    }
    ADD_FAILURE() << "the queue never ran empty";
}

}  // namespace

void pumpAll() {
    pumpWith([](MSG& msg) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    });
}

void pumpDialog(HWND dialog) {
    pumpWith([dialog](MSG& msg) {
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    });
}

void UserTest::TearDown() {
    resetWindowSystem();
    resetKernel();
    messageLog.clear();
}
