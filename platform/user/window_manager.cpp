// What the layer asks of an X11 window manager beyond the toolkit's window
// flags: a window whose caption has no system menu gets a title and a
// border only (no menu, minimize, maximize or close function, no resize
// handle). The toolkit cannot ask for that: without a button flag it leaves
// every function to the window manager. Elsewhere (the offscreen platform,
// Wayland) there is nothing to ask.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/user/window_internal.h"

namespace {

// The Motif window-manager hints, which every common X11 window manager reads.
constexpr uint32_t hintFunctions = 1, hintDecorations = 2;
constexpr uint32_t functionMove = 4;
constexpr uint32_t decorationBorder = 2, decorationTitle = 8;

xcb_atom_t motifHintsAtom(xcb_connection_t* connection) {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE) return atom;
    const char* name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    if (reply != nullptr) atom = reply->atom;
    free(reply);
    return atom;
}

}  // namespace

void askForCaptionOnly(QWidget* frame) {
    // The offscreen platform may offer the interface too (for its own X11 use).
    if (QGuiApplication::platformName() != "xcb") return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    xcb_atom_t atom = motifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) return;
    const uint32_t hints[5] = {hintFunctions | hintDecorations, functionMove, decorationBorder | decorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(frame->winId()), atom, atom, 32, 5,
                        hints);
    xcb_flush(connection);
}
