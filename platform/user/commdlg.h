// The common dialogs: Open and Save As. The filter list is the platform's:
// pairs of NUL-terminated description and pattern strings, ended by an empty
// string. Both dialogs go through the file-dialog seam (platform/user/seams.h).
#pragma once

#include "platform/win_types.h"

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based; the chosen filter on return
    LPSTR lpstrFile;     // in: the initial name (may be empty); out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;  // out (optional): the name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;     // out: where the name begins in lpstrFile
    WORD nFileExtension;  // out: where its extension begins (0: none)
    LPCSTR lpstrDefExt;   // added (after a dot) to a name typed without an extension
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Why the last dialog returned FALSE: 0 for Cancel.
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();
