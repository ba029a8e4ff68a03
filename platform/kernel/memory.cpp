// Movable memory blocks by handle, and the free-memory figures.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/kernel/kernel_state.h"

namespace {

// Hands out heap blocks through opaque handles and reports how much memory is free. Each call
// looks its handle up in memoryBlocks, so an unknown or freed one is answered without touching
// memory. The lock count and the moveable flag decide together whether a resize may change a
// block's address. The free-memory figures come from the system and do not depend on the blocks.
MemoryBlock* find(HGLOBAL handle) {
    const auto it = memoryBlocks.find(reinterpret_cast<uintptr_t>(handle));
    return it == memoryBlocks.end() ? nullptr : &it->second;
}

bool sizeAllowed(DWORD bytes) { return bytes > 0 && bytes <= largestGlobalBlock; }

// Resizes in place when the storage has room, else moves when allowed.
bool resize(MemoryBlock& block, DWORD bytes, bool mayMove) {
    // Shrinking leaves the capacity alone, so a block cut from 100 bytes to 40 can grow back to 80
    // in place, even while locked.
    if (bytes > block.capacity) {
        if (!mayMove) return false;
        // A failed realloc leaves the old storage valid, so block.bytes is replaced only after the
        // check.
        void* moved = std::realloc(block.bytes, bytes);
        if (!moved) return false;
        block.bytes = moved;
        block.capacity = bytes;
    }
    block.size = bytes;
    return true;
}

// Bytes of memory available to programs, from the kernel's own estimate.
uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    uint64_t kilobytes = 0;
    while (meminfo >> label >> kilobytes) {
        if (label == "MemAvailable:") return kilobytes * 1024;
        // Skips the unit after the number; otherwise it would be read as the next label and end
        // the loop.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (!sizeAllowed(bytes)) return nullptr;
    MemoryBlock block;
    block.bytes = (flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (!block.bytes) return nullptr;
    block.size = block.capacity = bytes;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    // Advanced before use, so the first handle is 0x1004 and no live block has a null handle.
    lastBlockHandle += 4;
    memoryBlocks.emplace(lastBlockHandle, block);
    return reinterpret_cast<HGLOBAL>(lastBlockHandle);
}

void* GlobalLock(HGLOBAL handle) {
    MemoryBlock* block = find(handle);
    if (!block) return nullptr;
    ++block->lockCount;
    return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    MemoryBlock* block = find(handle);
    if (!block) return FALSE;
    // Stops at zero, so a surplus unlock cannot cancel a later lock.
    if (block->lockCount > 0) --block->lockCount;
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    MemoryBlock* block = find(handle);
    if (!block) return nullptr;
    if (flags & GMEM_MODIFY) return handle;
    if (!sizeAllowed(bytes)) return nullptr;
    const bool mayMove = (block->lockCount == 0 && block->moveable) || (flags & GMEM_MOVEABLE);
    const DWORD oldSize = block->size;
    if (!resize(*block, bytes, mayMove)) return nullptr;
    // Starts from the old size, not the capacity: going from 40 to 80 clears bytes 40 to 79,
    // including any left over from before a shrink.
    if ((flags & GMEM_ZEROINIT) && bytes > oldSize) {
        std::memset(static_cast<uint8_t*>(block->bytes) + oldSize, 0, bytes - oldSize);
    }
    return handle;
}

DWORD GlobalSize(HGLOBAL handle) {
    const MemoryBlock* block = find(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    const auto it = memoryBlocks.find(reinterpret_cast<uintptr_t>(handle));
    if (it == memoryBlocks.end()) return handle;
    std::free(it->second.bytes);
    memoryBlocks.erase(it);
    return nullptr;
}

DWORD GetFreeSpace(UINT /*flags*/) {
    // Capped before the cast, since a larger 64-bit figure would wrap to a small one.
    return static_cast<DWORD>(std::min<uint64_t>(availableMemory(), std::numeric_limits<DWORD>::max()));
}

DWORD GlobalCompact(DWORD /*minimumFree*/) {
    return static_cast<DWORD>(std::min<uint64_t>(availableMemory(), largestGlobalBlock));
}
