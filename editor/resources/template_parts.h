// Short forms for the controls of the dialog templates. Positions and sizes
// are in dialog units.
#pragma once

#include <algorithm>

#include "platform/user/bwcc.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"

namespace templates {

// Controls without an id of their own.
constexpr int noId = -1;

inline DialogItemTemplate control(const char* className, int id, const char* text, DWORD style, int x, int y, int cx,
                                  int cy) {
    return {className, id, text, style, x, y, cx, cy};
}

inline DialogItemTemplate label(int id, const char* text, DWORD align, int x, int y, int cx, int cy) {
    return control("STATIC", id, text, align | SS_NOPREFIX, x, y, cx, cy);
}

inline DialogItemTemplate borLabel(int id, const char* text, DWORD align, int x, int y, int cx, int cy) {
    return control("BorStatic", id, text, align, x, y, cx, cy);
}

inline DialogItemTemplate edit(int id, int x, int y, int cx, int cy) {
    return control("EDIT", id, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, x, y, cx, cy);
}

// A sorted drop-down list; the height includes the list when dropped.
inline DialogItemTemplate sortedList(int id, int x, int y, int cx, int cy) {
    return control("COMBOBOX", id, "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, x, y, cx, cy);
}

inline DialogItemTemplate checkBox(const char* className, int id, const char* text, int x, int y, int cx, int cy) {
    return control(className, id, text, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, cx, cy);
}

inline DialogItemTemplate button(int id, const char* text, DWORD kind, int x, int y, int cx, int cy) {
    return control("BUTTON", id, text, kind | WS_TABSTOP, x, y, cx, cy);
}

// A picture push button: its faces are the bitmaps id + 1000 and id + 3000.
inline DialogItemTemplate pictureButton(int id, const char* text, int x, int y, int cx, int cy) {
    return control("BorBtn", id, text, BS_PUSHBUTTON | WS_TABSTOP, x, y, cx, cy);
}

// A recessed panel, or a dip line.
inline DialogItemTemplate panel(int id, int x, int y, int cx, int cy) {
    return control("BorShade", id, "", BSS_GROUP, x, y, cx, cy);
}
inline DialogItemTemplate dip(int id, int x, int y, int cx, int cy) {
    return control("BorShade", id, "", BSS_HDIP, x, y, cx, cy);
}

// A dialog whose panels and dip lines lie below its other controls: the
// window system stacks a template's controls in their order, the first on
// top, and a panel drawn over the controls it frames would hide them.
inline DialogTemplate dialog(DialogTemplate dialog) {
    std::stable_partition(dialog.items.begin(), dialog.items.end(),
                          [](const DialogItemTemplate& item) { return item.className != "BorShade"; });
    return dialog;
}

}  // namespace templates
