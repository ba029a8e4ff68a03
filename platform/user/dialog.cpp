// Dialogs built from templates: modeless (CreateDialog) and modal
// (DialogBox, with its own message loop), the dialog manager's default
// processing, and the helpers that address a dialog's controls by id.
#include <QWidget>
#include <cctype>
#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/user/resources.h"
#include "platform/user/window_internal.h"

namespace {

// Turns a DialogTemplate into a live window and keeps its run-time data (base units, procedure,
// end flag and result) in the DialogState attached to it. Both kinds of dialog are built by
// createDialogFromTemplate, which needs the state in place before it creates controls and sends
// WM_INITDIALOG. The modal entry then pumps messages until EndDialog marks that state as ended,
// and destroys the window itself. Messages pass from dialogWindowProc to the stored procedure and,
// if left, to DefDlgProc. The helpers that take an id find their control through GetDlgItem and
// answer a missing one with zero or FALSE.
constexpr const char* dialogClassName = "#32770";  // the platform's name of the standard dialog class

// Every message to a dialog goes to its dialog procedure first; what the
// procedure leaves (returns FALSE for) goes to the default processing.
LRESULT dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is attached after createWindowInternal has returned, so a message that arrives
    // during creation finds none and takes the default path.
    if (dialog->dialog != nullptr && dialog->dialog->proc != nullptr) {
        BOOL handled = dialog->dialog->proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then the default processing must not
        // touch it. The returned value is also the message's result: WM_INITDIALOG's answer gets
        // back to createDialogFromTemplate this way.
        if (handled || !isLiveWindow(dialog)) return handled;
    }
    return DefDlgProc(dialog, message, wParam, lParam);
}

// Stops at the first unknown class and leaves the controls made so far to the caller, which
// destroys the whole dialog. `*failed` is set but not cleared here, so it must come in as false.
void createControls(HWND dialog, const DialogTemplate& dialogTemplate, bool* failed) {
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        WindowClass* windowClass = findWindowClass(item.className);
        if (windowClass == nullptr) {
            *failed = true;  // the platform refuses a dialog with a control of an unknown class
            return;
        }
        int x, y, width, height;
        // With base units 6 by 12, an item at (10, 10) of size 50 by 14 lands at (15, 15) with 75
        // by 21 pixels: x scales by 6/4, y by 12/8.
        dialogPixels(*dialog->dialog, item.x, item.y, item.cx, item.cy, &x, &y, &width, &height);
        HWND control = createWindowInternal(windowClass, item.text, item.style | WS_CHILD | WS_VISIBLE, x, y, width,
                                            height, dialog, nullptr, nullptr, item.id, nullptr);
        // The template's order is the stacking order, the first on top.
        if (control != nullptr) control->widget->lower();
    }
}

// Walks the children as a ring, starting beside `from`. The walk takes n steps and so ends on
// `from` itself, which is returned when it is the one usable tab stop. A null or unknown `from`
// starts at the first child, or at the last when going backward.
HWND nextTabStop(HWND dialog, HWND from, bool forward) {
    std::vector<HWND> controls = childrenOf(dialog);
    int n = static_cast<int>(controls.size());
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[static_cast<size_t>(i)] == from) start = i;
    }
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second `+ n) % n`: with
        // 4 controls, one step back from 0 gives -1, then 3.
        int i = start < 0 ? (forward ? step - 1 : n - step) : ((start + (forward ? step : -step)) % n + n) % n;
        HWND c = controls[static_cast<size_t>(i)];
        // isHidden tells the control's own state. isVisible would be false for every control here
        // while the dialog is not yet shown, as when the first focus is chosen.
        if ((c->style & WS_TABSTOP) && !c->widget->isHidden() && c->widget->isEnabled()) return c;
    }
    return nullptr;
}

}  // namespace

HWND firstTabStop(HWND dialog) { return nextTabStop(dialog, nullptr, true); }
HWND neighbourTabStop(HWND dialog, HWND from, bool forward) { return nextTabStop(dialog, from, forward); }

void registerDialogClass() {
    WindowClass c;
    c.name = dialogClassName;
    c.proc = dialogWindowProc;
    c.background = GetStockObject(WHITE_BRUSH);
    registerBuiltInClass(c);
}

// Gives another class name the dialog behaviour. It has to run before a template naming that class
// is used, or the creation returns null.
void registerDialogClassAs(const std::string& name, HBRUSH background) {
    WindowClass c;
    c.name = name;
    c.proc = dialogWindowProc;
    c.background = background;
    registerWindowClass(c);
}

// Returns null for an unknown window or control class, a failed window creation, or a dialog
// destroyed during WM_INITDIALOG. `modal` decides just who shows the window: the caller does it
// for a modal one.
HWND createDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC procedure, LPARAM param,
                              bool modal) {
    WindowClass* windowClass =
        findWindowClass(dialogTemplate.className.empty() ? dialogClassName : dialogTemplate.className);
    if (windowClass == nullptr) return nullptr;
    // The size in pixels is needed before there is a window to hold the state, so the units are
    // worked out in a local that is copied into the dialog later.
    DialogState units;
    baseUnitsForFont(dialogTemplate.fontName, dialogTemplate.fontSize, &units.baseUnitX, &units.baseUnitY);
    int x, y, width, height;
    dialogPixels(units, dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy, &x, &y, &width,
                 &height);
    // The position counts from the owner's client area, or from the screen.
    if (isLiveWindow(owner) && !(dialogTemplate.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x, y += origin.y;
    }
    // Without WS_VISIBLE the window stays hidden until its controls exist and WM_INITDIALOG has
    // run; the template's own flag is looked at again at the end. Without WS_CHILD it is a
    // top-level window with an owner and no parent.
    DWORD style = dialogTemplate.style & ~(WS_VISIBLE | WS_CHILD);
    HWND dialog = createWindowInternal(windowClass, dialogTemplate.caption, style, x, y, width, height, nullptr, owner,
                                       nullptr, 0, nullptr);
    if (dialog == nullptr) return nullptr;
    dialog->keepsOuterSize = false;  // a template gives the size of the client area
    // Must come before createControls, which reads the base units from here.
    dialog->dialog = std::make_unique<DialogState>(units);
    dialog->dialog->proc = procedure;
    applyDialogFont(dialog->widget, dialogTemplate.fontName, dialogTemplate.fontSize);
    bool failed = false;
    createControls(dialog, dialogTemplate, &failed);
    if (failed) {
        DestroyWindow(dialog);
        return nullptr;
    }
    HWND first = firstTabStop(dialog);
    // A nonzero answer asks for the focus on `first`; zero means the procedure has placed the
    // focus itself.
    LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!isLiveWindow(dialog)) return nullptr;
    if (focusFirst && first != nullptr) SetFocus(first);
    if (!modal && (dialogTemplate.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

HWND CreateDialogParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    const DialogTemplate* dialogTemplate = findDialogResource(templateName);
    if (dialogTemplate == nullptr) return nullptr;
    return createDialogFromTemplate(*dialogTemplate, owner, procedure, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return CreateDialogParam(instance, templateName, owner, procedure, 0);
}

// The owner is disabled while the dialog runs its own loop; WM_QUIT ends the
// loop and is posted again for the loop outside.
int DialogBoxParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    const DialogTemplate* dialogTemplate = findDialogResource(templateName);
    if (dialogTemplate == nullptr) return -1;
    // A missing template, a failed creation, WM_QUIT and a dialog destroyed without EndDialog all
    // give -1.
    HWND dialog = createDialogFromTemplate(*dialogTemplate, owner, procedure, param, true);
    if (dialog == nullptr) return -1;
    // An owner that was already disabled, for instance by an outer modal dialog, must stay so
    // afterwards.
    bool reenableOwner = isLiveWindow(owner) && IsWindowEnabled(owner);
    if (reenableOwner) EnableWindow(owner, FALSE);
    // EndDialog may have been called in WM_INITDIALOG. The dialog is then not shown, the loop is
    // skipped and the result is returned directly.
    if (!dialog->dialog->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    MSG msg;
    while (isLiveWindow(dialog) && !dialog->dialog->ended) {
        // The wait gets the loop's condition too, because the dialog can end while no message is
        // queued.
        GetResult got = getMessageUnless(&msg, [dialog] { return !isLiveWindow(dialog) || dialog->dialog->ended; });
        if (got == GetResult::stopped) break;
        if (got == GetResult::quit) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // IsDialogMessage dispatches what belongs to the dialog itself, so this branch serves the
        // other windows; dispatching regardless would deliver messages twice.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Read before DestroyWindow, since the result lives in the window's state.
    int result = isLiveWindow(dialog) && dialog->dialog->ended ? dialog->dialog->result : -1;
    if (reenableOwner && isLiveWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    return result;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

// Marks and hides the dialog without destroying it, so the procedure calling this can still use
// the window. The modal loop destroys it later; a modeless dialog stays until someone calls
// DestroyWindow.
BOOL EndDialog(HWND dialog, int result) {
    if (!isLiveWindow(dialog) || dialog->dialog == nullptr) return FALSE;
    dialog->dialog->ended = true;
    dialog->dialog->result = result;
    ShowWindow(dialog, SW_HIDE);
    wakeMessageLoop();  // a modal loop waiting in the toolkit sees the end at once
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing is Cancel, unless a Cancel button is there and disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Nothing is destroyed here: the procedure gets the same command as from a Cancel button,
        // and a modeless dialog stays open unless it acts on it. lParam is 0 if there is no such
        // button.
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

// ---- Controls by id -----------------------------------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
    if (!isLiveWindow(dialog)) return nullptr;
    // Searches direct children; if an id occurs twice, the first in childrenOf order wins.
    for (HWND child : childrenOf(dialog)) {
        if (child->id == id) return child;
    }
    return nullptr;
}

// Packs the id into the low word and the notification into the high one: id 1001 with notification
// 1 gives 0x000103E9. The message is sent, not posted, so the parent has handled it when this
// returns.
void sendCommand(HWND control, UINT notification) {
    if (!isLiveWindow(control) || control->parent == nullptr) return;
    SendMessage(control->parent, WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(notification)),
                reinterpret_cast<LPARAM>(control));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // GetDlgItemInt reads its buffer without checking the result, so a missing control must
        // still leave a terminated string.
        if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text is "-2147483648", 12 bytes with its terminator.
    char text[16];
    if (isSigned) {
        snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemText(dialog, id, text);
}

// A number in the 16-bit range of the platform: optional leading blanks, a
// minus sign when signed, digits, and nothing after them.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64];
    GetDlgItemText(dialog, id, text, sizeof text);
    // Cleared first, so that each early return below reports failure.
    if (translated != nullptr) *translated = FALSE;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = isSigned && *p == '-';
    if (negative) ++p;
    if (!isdigit(static_cast<unsigned char>(*p))) return 0;
    long value = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // Checked at every digit, which keeps `value` far from overflow however long the text is.
        if (value > 65535) return 0;
    }
    if (*p != '\0') return 0;
    if (negative) value = -value;
    // "40000" is accepted unsigned and refused signed; "-32768" is the lowest signed value.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated != nullptr) *translated = TRUE;
    // A negative number comes back in two's complement: the caller casts 4294967291 to int to get
    // -5.
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    // A missing control also answers 0, so success needs the second lookup.
    return SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0) == 0 && GetDlgItem(dialog, id) ? TRUE : FALSE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
