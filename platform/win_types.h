// The window system's basic types, handles and word macros, shared by every
// service family of the layer (kernel, gdi, user). Handles are opaque: their
// structs are defined only inside the layer's .cpp files.
//
// Messages pack their parameters the way the 32-bit form of the platform
// does, because a handle no longer fits a 16-bit word: WM_COMMAND carries the
// control id in LOWORD(wParam), the notification code in HIWORD(wParam) and
// the control's window in lParam. Mouse messages carry x in the low word and
// y in the high word of lParam, as they always did.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

#define KIV_DECLARE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*
KIV_DECLARE_HANDLE(HWND);
KIV_DECLARE_HANDLE(HINSTANCE);
KIV_DECLARE_HANDLE(HMENU);
KIV_DECLARE_HANDLE(HICON);
KIV_DECLARE_HANDLE(HCURSOR);
KIV_DECLARE_HANDLE(HDC);
KIV_DECLARE_HANDLE(HGDIOBJ);
KIV_DECLARE_HANDLE(HGLOBAL);
KIV_DECLARE_HANDLE(HLOCAL);
#undef KIV_DECLARE_HANDLE
using HMODULE = HINSTANCE;
// Every drawing object is a kind of HGDIOBJ, so SelectObject takes them all.
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HFONT = HGDIOBJ;

struct POINT {
    LONG x, y;
};

struct RECT {
    LONG left, top, right, bottom;
};

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(MAKELONG(low, high)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }
// Mouse positions are signed 16-bit words.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp))); }

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Resource names are strings or small integers, as on the platform.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }
