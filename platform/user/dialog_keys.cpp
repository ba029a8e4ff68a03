// The dialog manager's keyboard: IsDialogMessage takes every message for a
// dialog and its controls. Tab and the arrow keys move the focus, Enter
// presses the focused or the default push button, Esc is Cancel; the
// controls keep the keys they ask for through WM_GETDLGCODE. Every other
// message is translated and dispatched as the loop would.
#include <QWidget>

#include "platform/user/window_internal.h"

namespace {

bool belongsTo(HWND window, HWND dialog) {
    for (HWND w = window; w != nullptr; w = w->parent) {
        if (w == dialog) return true;
    }
    return false;
}

// The child of the dialog that holds `window` (a control, or the dialog itself).
HWND controlOf(HWND window, HWND dialog) {
    while (window != nullptr && window->parent != dialog && window != dialog) window = window->parent;
    return window;
}

HWND defaultButton(HWND dialog) {
    for (HWND child : childrenOf(dialog)) {
        if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
    }
    return nullptr;
}

void pressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Arrow keys move among the controls of one group (from a WS_GROUP control
// up to the next one), wrapping around inside it.
HWND neighbourInGroup(HWND dialog, HWND from, bool forward) {
    std::vector<HWND> controls = childrenOf(dialog);
    int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[static_cast<size_t>(i)] == from) at = i;
    }
    if (at < 0) return nullptr;
    int first = at, last = at;
    while (first > 0 && !(controls[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
    while (last + 1 < n && !(controls[static_cast<size_t>(last + 1)]->style & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        int i = first + ((at - first + (forward ? step : -step)) % size + size) % size;
        HWND c = controls[static_cast<size_t>(i)];
        if (!c->widget->isHidden() && c->widget->isEnabled()) return c;
    }
    return nullptr;
}

// The dialog manager's focus move: an edit field it moves to has all its
// text selected, so typing replaces it.
void moveDialogFocus(HWND control) {
    if (control == nullptr) return;
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

bool handleDialogKey(HWND dialog, const MSG* msg) {
    HWND control = controlOf(msg->hwnd, dialog);
    LRESULT code = control != dialog ? SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            moveDialogFocus(neighbourTabStop(dialog, control == dialog ? nullptr : control, !keyMessageHasShift(msg)));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if ((code & DLGC_WANTARROWS) || control == dialog) return false;
            moveDialogFocus(neighbourInGroup(dialog, control, msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN));
            return true;
        }
        case VK_RETURN: {
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                pressButton(dialog, control->id);
            } else {
                HWND button = defaultButton(dialog);
                pressButton(dialog, button ? button->id : IDOK);
            }
            return true;
        }
        case VK_ESCAPE:
            pressButton(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!isLiveWindow(dialog) || msg == nullptr || !belongsTo(msg->hwnd, dialog)) return FALSE;
    if (msg->message == WM_KEYDOWN && handleDialogKey(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
