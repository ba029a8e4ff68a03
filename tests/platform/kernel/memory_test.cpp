/*
 * Checks the global and local memory calls through their handles. A block is allocated, locked to
 * get its address, resized or freed, and its size and bytes are compared at each stage. The lock
 * count ties the tests together, because it decides whether a resize may move the block. The
 * handle stays the same through a resize, while the address may change.
 */
#include <cstring>

#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using MemoryTest = KernelTest;

// The range is half-open, and an empty one counts as a match.
bool allBytesAre(const void* data, size_t from, size_t to, uint8_t value) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = from; i < to; ++i) {
        if (bytes[i] != value) return false;
    }
    return true;
}

TEST_F(MemoryTest, ZeroInitBlocksAreZeroFilled) {
    for (const UINT flags : {GHND, GPTR}) {
        // Leave dirty memory behind for the allocator to hand out again.
        const HGLOBAL dirty = GlobalAlloc(GMEM_MOVEABLE, 4096);
        // Fresh memory is often zero anyway, so without this a missing zero fill could go
        // unnoticed.
        std::memset(GlobalLock(dirty), 0xAA, 4096);
        GlobalFree(dirty);
        const HGLOBAL block = GlobalAlloc(flags, 4096);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), 4096u);
        EXPECT_TRUE(allBytesAre(GlobalLock(block), 0, 4096, 0)) << flags;
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
    const HLOCAL local = LocalAlloc(LPTR, 1032);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(LocalSize(local), 1032u);
    EXPECT_TRUE(allBytesAre(LocalLock(local), 0, 1032, 0));
    EXPECT_FALSE(LocalUnlock(local));
    EXPECT_EQ(LocalFree(local), nullptr);
}

TEST_F(MemoryTest, LocksAreCounted) {
    const HGLOBAL block = GlobalAlloc(GHND, 16);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    // Two locks are held here. The first unlock leaves one and returns TRUE, the second leaves
    // none and returns FALSE.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));  // already unlocked: stays so
    GlobalFree(block);
}

TEST_F(MemoryTest, ResizingKeepsTheContentsAndZeroesWhatIsAdded) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
    std::memset(GlobalLock(block), 0x5A, 100);
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT), block);  // unlocked and moveable: may move
    EXPECT_EQ(GlobalSize(block), 1u << 20);
    const void* data = GlobalLock(block);
    EXPECT_TRUE(allBytesAre(data, 0, 100, 0x5A));
    EXPECT_TRUE(allBytesAre(data, 100, 1 << 20, 0));
    // Shrinking and growing again within the storage zeroes the regrown part too.
    std::memset(GlobalLock(block), 0x5A, 1 << 20);
    ASSERT_EQ(GlobalReAlloc(block, 10, 0), block);
    // Bytes 10 to 49 still held 0x5A from before the shrink, so growing has to clear them even
    // though no new storage is needed.
    ASSERT_EQ(GlobalReAlloc(block, 50, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalLock(block), data);  // locked, so resized in place
    EXPECT_TRUE(allBytesAre(data, 0, 10, 0x5A));
    EXPECT_TRUE(allBytesAre(data, 10, 50, 0));
    GlobalFree(block);
}

TEST_F(MemoryTest, ALockedOrFixedBlockMovesOnlyWhenAskedTo) {
    for (const UINT allocation : {GMEM_MOVEABLE, GMEM_FIXED}) {
        const HGLOBAL block = GlobalAlloc(allocation, 16);
        auto* data = static_cast<uint8_t*>(GlobalLock(block));
        data[0] = 42;
        if (allocation == GMEM_FIXED) GlobalUnlock(block);  // fixed: pinned even when unlocked
        // Without GMEM_MOVEABLE in the flags, growth that would need a move is refused, and the
        // block keeps its size, address and contents.
        EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr) << allocation;
        EXPECT_EQ(GlobalSize(block), 16u);
        EXPECT_EQ(data[0], 42);  // still the block's memory
        ASSERT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE), block);
        EXPECT_EQ(GlobalSize(block), 1u << 20);
        // The block may have moved, so its address is taken again and the old pointer is not used.
        EXPECT_EQ(static_cast<uint8_t*>(GlobalLock(block))[0], 42);
        GlobalFree(block);
    }
}

TEST_F(MemoryTest, ImpossibleRequestsAndUnknownHandlesFailCleanly) {
    const HGLOBAL block = GlobalAlloc(GHND, 8);
    // Zero, one byte past the limit and the largest DWORD are all refused, and a refused resize
    // leaves the old block at 8 bytes.
    for (const DWORD size : {DWORD{0}, largestGlobalBlock + 1, DWORD{0xFFFFFFFF}}) {
        EXPECT_EQ(GlobalAlloc(GHND, size), nullptr) << size;
        EXPECT_EQ(GlobalReAlloc(block, size, GMEM_MOVEABLE), nullptr) << size;
        EXPECT_EQ(GlobalSize(block), 8u);
    }
    // The limit itself is still a permitted size.
    const HGLOBAL largest = GlobalAlloc(GMEM_MOVEABLE, largestGlobalBlock);
    EXPECT_NE(largest, nullptr);
    GlobalFree(largest);

    EXPECT_EQ(GlobalFree(block), nullptr);
    const HGLOBAL madeUp = reinterpret_cast<HGLOBAL>(uintptr_t{12345});
    for (const HGLOBAL unknown : {block, madeUp}) {  // freed, and never given out
        EXPECT_EQ(GlobalLock(unknown), nullptr);
        EXPECT_FALSE(GlobalUnlock(unknown));
        EXPECT_EQ(GlobalSize(unknown), 0u);
        EXPECT_EQ(GlobalReAlloc(unknown, 16, GMEM_MOVEABLE), nullptr);
        // GlobalFree returns null on success and the handle itself on failure.
        EXPECT_EQ(GlobalFree(unknown), unknown);
    }
    // A new block never takes the freed one's handle.
    const HGLOBAL next = GlobalAlloc(GHND, 8);
    // If handles were reused, a stale one would silently reach another block instead of being
    // refused.
    EXPECT_NE(next, block);
    GlobalFree(next);
}

TEST_F(MemoryTest, FreeMemoryFiguresComeFromTheMachine) {
    const DWORD free = GetFreeSpace(0);
    const DWORD largest = GlobalCompact(0);
    EXPECT_GT(free, 0u);
    EXPECT_GT(largest, 0u);
    // The amounts depend on the machine, so the test fixes no more than their bounds.
    EXPECT_LE(largest, largestGlobalBlock);
}

}  // namespace
