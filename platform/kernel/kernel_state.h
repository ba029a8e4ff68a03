// Layer-internal: the kernel's process-wide tables, defined in kernel_state.cpp
// and emptied by resetKernel().
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "platform/kernel/kernel.h"

// Descriptors handed out by _lopen and _lcreat and not yet closed.
extern std::set<HFILE> openFiles;

struct MemoryBlock {
    void* bytes = nullptr;  // malloc'ed; `capacity` bytes, of which `size` are the block
    DWORD size = 0;
    DWORD capacity = 0;
    int lockCount = 0;
    bool moveable = false;  // allocated with GMEM_MOVEABLE
};
// Live blocks by handle value. Handle values count up from lastBlockHandle and
// are never reused, so a freed handle cannot reach a later block.
extern std::map<uintptr_t, MemoryBlock> memoryBlocks;
extern uintptr_t lastBlockHandle;

struct BuiltinLibrary {
    std::string name;  // upper case, e.g. "BWCC.DLL"
    LibraryInitialise initialise = nullptr;
    LibraryTerminate terminate = nullptr;
    int loadCount = 0;
};
// Registered libraries; an entry's address is its instance handle, so the list
// never moves its entries.
extern std::list<BuiltinLibrary> builtinLibraries;

inline HINSTANCE libraryHandle(BuiltinLibrary& library) { return reinterpret_cast<HINSTANCE>(&library); }
