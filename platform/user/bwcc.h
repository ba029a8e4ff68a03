// The custom-control library "BWCC.DLL": a program loads it with
// LoadLibrary("BWCC.DLL") (the window system offers it as a built-in
// library), which registers its five classes for the program's dialogs;
// FreeLibrary takes them away again. No function of it is called.
//   BorDlg     the dialog frame (a grey dialog)
//   BorBtn     push buttons; a button whose bitmap resources control id + 1000
//              (face) and id + 3000 (pressed face) exist shows those pictures,
//              any other is a plain push button
//   BorShade   recessed panels and dip lines (styles below)
//   BorCheck   check boxes (the BUTTON check-box styles)
//   BorStatic  static texts (the STATIC styles)
#pragma once

#include "platform/win_types.h"

constexpr DWORD BSS_GROUP = 1;  // a recessed panel
constexpr DWORD BSS_HDIP = 2;   // a horizontal dip line
constexpr DWORD BSS_VDIP = 3;   // a vertical dip line
constexpr DWORD BSS_HBUMP = 4;  // a horizontal raised line
constexpr DWORD BSS_VBUMP = 5;  // a vertical raised line

// Offers "BWCC.DLL" to LoadLibrary; the window system's start does it.
void registerBwccLibrary();
