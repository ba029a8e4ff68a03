// The kernel services of the window system, on POSIX and the C++ library:
// files by handle, movable memory blocks, the profile (initialisation file)
// services, the Windows directory, DOS-style paths, free-memory figures and
// the loading of built-in libraries. Names, numbers and return rules are the
// platform's own; docs/architecture/platform-kernel.md says what each service
// leaves out. Everything here is meant for the programs' one thread.
#pragma once

#include <string>

#include "platform/win_types.h"

// ---- Files by handle ---------------------------------------------------------
// A handle is a POSIX descriptor that the layer opened; any other value, or a
// handle already closed, makes the calls fail with HFILE_ERROR.

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// Access modes of _lopen (the sharing bits above them are accepted and ignored).
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;

// Opens an existing file (not a folder); the name is a DOS path (resolveDosPath).
HFILE _lopen(LPCSTR path, int mode);
// Creates a file for reading and writing, truncating one that exists. A plain
// create: a save that must not lose the old file on failure goes through
// OutputFile (base/output_file.h) instead. The attribute is ignored.
HFILE _lcreat(LPCSTR path, int attribute);
// Reads up to `count` bytes; returns how many were read (fewer at the end of
// the file), or HFILE_ERROR cast to UINT.
UINT _lread(HFILE file, void* buffer, UINT count);
// Writes `count` bytes; returns how many were written, or HFILE_ERROR as UINT.
// A count of 0 writes nothing.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// Moves the file position from the start (origin 0), the current position (1)
// or the end (2); returns the new position from the start, or
// HFILE_ERROR (a bad origin, a position before the start or past 2 GB).
LONG _llseek(HFILE file, LONG offset, int origin);
// Returns 0, or HFILE_ERROR for a handle the layer does not hold.
HFILE _lclose(HFILE file);

// ---- Memory blocks -----------------------------------------------------------
// A block is reached only through its handle; GlobalLock gives its address,
// which stays fixed while the block is locked. Every failure (no memory, a
// size of 0 or above largestGlobalBlock, a freed or foreign handle) is a null
// result, never an exception or an abort.

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// The largest block the layer hands out (64 MB less 64 KB). A fixed limit makes
// absurd requests fail the same way on every machine, sanitizers included.
constexpr DWORD largestGlobalBlock = 0x03FF0000;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address, counting one more lock; null for an unknown handle.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; TRUE while the block is still locked afterwards.
BOOL GlobalUnlock(HGLOBAL block);
// Resizes the block, keeping its contents up to the smaller size and zeroing
// the added bytes with GMEM_ZEROINIT. A block that must move to grow moves
// only when it is unlocked and moveable, or when `flags` holds GMEM_MOVEABLE.
// Returns the same handle, or null with the block unchanged. GMEM_MODIFY
// changes nothing (blocks here are never discarded) and returns the handle.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The block's size in bytes; 0 for an unknown handle.
DWORD GlobalSize(HGLOBAL block);
// Frees the block, locked or not: null on success, the handle when unknown.
HGLOBAL GlobalFree(HGLOBAL block);

// Local blocks are the same blocks under their own handle type.
inline HLOCAL LocalAlloc(UINT flags, UINT bytes) { return reinterpret_cast<HLOCAL>(GlobalAlloc(flags, bytes)); }
inline void* LocalLock(HLOCAL block) { return GlobalLock(reinterpret_cast<HGLOBAL>(block)); }
inline BOOL LocalUnlock(HLOCAL block) { return GlobalUnlock(reinterpret_cast<HGLOBAL>(block)); }
inline HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags) {
    return reinterpret_cast<HLOCAL>(GlobalReAlloc(reinterpret_cast<HGLOBAL>(block), bytes, flags));
}
inline UINT LocalSize(HLOCAL block) { return GlobalSize(reinterpret_cast<HGLOBAL>(block)); }
inline HLOCAL LocalFree(HLOCAL block) { return reinterpret_cast<HLOCAL>(GlobalFree(reinterpret_cast<HGLOBAL>(block))); }

// Free-memory figures, measured from the machine (informative only): the
// memory available to programs, and the largest block GlobalAlloc could give
// now (the smaller of that and largestGlobalBlock). The arguments are ignored.
DWORD GetFreeSpace(UINT flags);
DWORD GlobalCompact(DWORD minimumFree);

// ---- Profile services --------------------------------------------------------
// An initialisation file is lines of "[Section]" headers and "key=value"
// lines; section and key names match without regard to case or surrounding
// blanks, and the first of two equal sections or keys is the one that counts.
// Every other line (comments, free-form lines) is kept byte for byte by a
// write. The file name is a DOS path (resolveDosPath).

// The value read as a decimal integer (blanks, an optional sign, digits up to
// the first other character), returned as its 32-bit pattern so that a
// negative value survives a cast to int16_t. `defaultValue` when the key is
// missing or its value has no digits.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// Copies the value (surrounding blanks and one pair of enclosing quotes
// removed), or `defaultValue` when the key is missing, into `buffer`, cut to
// size - 1 characters. Returns the number of characters copied. A null
// section or key reads as a missing key (the listings are not offered).
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file);
// Sets the key's value: changes only the value on that key's line (nothing
// when it already reads back the same), or adds the key after the last
// non-blank line of its section, or adds the section at the end of the file
// (creating the file and its folder when missing), then replaces the file
// atomically. FALSE, with the file untouched, when the file cannot be read or
// replaced, or for a null section, key or value (deleting is not offered) and
// names or values that would break the file's lines.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- The Windows directory and DOS paths -------------------------------------

// Copies the Windows directory, $KIVEDIT_HOME (default $XDG_CONFIG_HOME/kivedit,
// that is ~/.config/kivedit), creating it when missing. Returns its length; when
// `size` is too small, the size needed (with the NUL) and an empty buffer.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// The POSIX path of a DOS-style path: "\" and "/" both separate; "X:" starts
// in the sub-folder X of the Windows directory (".." stops at that drive's
// root), a leading "\" in drive C; other relative paths start in the current
// directory; an absolute POSIX path keeps its root. Each component that does
// not exist as written takes the name of an entry of its folder that matches
// it without regard to (ASCII) case, when there is one; otherwise it, and
// everything after it, stays as written (a name to be created).
std::string resolveDosPath(const std::string& path);

// ---- Built-in libraries ------------------------------------------------------
// LoadLibrary serves only libraries that another part of the layer registered.

using LibraryInitialise = BOOL (*)(HINSTANCE library);
using LibraryTerminate = void (*)(HINSTANCE library);

// Registers (or re-registers) a library under its file name, e.g. "BWCC.DLL".
void registerBuiltinLibrary(LPCSTR name, LibraryInitialise initialise, LibraryTerminate terminate);
// Loads a library by file name, with or without a folder or the ".DLL"
// extension, in any case. The first load runs its initialiser; later loads
// only count. An unknown name, or an initialiser that fails, returns null
// (which is below 32, the platform's limit for failures).
HINSTANCE LoadLibrary(LPCSTR name);
// Counts one load less; the last one runs the terminator. Unknown handles are ignored.
void FreeLibrary(HINSTANCE library);

// ---- Tests -------------------------------------------------------------------
// Closes every file the layer opened, frees every block and unloads every
// library (running its terminator); registrations stay.
void resetKernel();
