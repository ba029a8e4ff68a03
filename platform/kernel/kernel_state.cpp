/*
 * Holds the tables shared by the file, memory and library calls, and their common reset.
 */
#include "platform/kernel/kernel_state.h"

#include <unistd.h>

#include <cstdlib>

std::set<HFILE> openFiles;
std::map<uintptr_t, MemoryBlock> memoryBlocks;
uintptr_t lastBlockHandle = 0x1000;
std::list<BuiltinLibrary> builtinLibraries;

void resetKernel() {
    for (const HFILE file : openFiles) ::close(file);
    openFiles.clear();
    for (auto& [handle, block] : memoryBlocks) std::free(block.bytes);
    memoryBlocks.clear();
    for (auto& library : builtinLibraries) {
        // However many loads are outstanding, the terminator runs once; the entry itself stays
        // registered.
        if (library.loadCount > 0 && library.terminate) library.terminate(libraryHandle(library));
        library.loadCount = 0;
    }
}
