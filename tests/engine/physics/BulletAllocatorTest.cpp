// Bullet's allocations go through the kept free lists from before main: blocks come back for
// reuse, aligned and zeroed as Bullet's own allocator gives them; large ones go back to the heap.
#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVAN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVAN_TEST_ASAN 1
#endif
#endif
#ifdef KORVAN_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Korvan::Engine {
namespace {

bool Aligned(const void* p, int alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

bool Zeroed(const void* p, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(BulletAllocator, ServesBulletAndGivesAFreedBlockBackAlignedAndZeroed) {
    struct Request {
        std::size_t size;
        int alignment;
    };
    for (const Request r : {Request{1, 16}, Request{88, 16}, Request{200, 64}, Request{1000, 16}, Request{40000, 128}}) {
        SCOPED_TRACE(r.size);
        void* p = btAlignedAlloc(r.size, r.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Aligned(p, r.alignment));
        EXPECT_TRUE(Zeroed(p, r.size));
        std::memset(p, 0xAB, r.size);
        const long free = BulletAllocator::FreeBlocks();
        btAlignedFree(p);
        EXPECT_EQ(BulletAllocator::FreeBlocks(), free + 1) << "kept for reuse";

        const long heap = BulletAllocator::HeapBlocks();
        void* again = btAlignedAlloc(r.size, r.alignment);
        EXPECT_EQ(BulletAllocator::HeapBlocks(), heap) << "served from the free list";
        EXPECT_TRUE(Aligned(again, r.alignment));
        EXPECT_TRUE(Zeroed(again, r.size)) << "a reused block is cleared as a new one";
        btAlignedFree(again);
    }
}

TEST(BulletAllocator, GivesLargeBlocksBackToTheHeap) {
    const long free = BulletAllocator::FreeBlocks();
    const long heap = BulletAllocator::HeapBlocks();
    void* p = btAlignedAlloc(1 << 20, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BulletAllocator::HeapBlocks(), heap + 1);
    btAlignedFree(p);
    EXPECT_EQ(BulletAllocator::FreeBlocks(), free);
    btAlignedFree(nullptr);
}

TEST(BulletAllocator, ReservedBlocksServeASurgeWithoutTheHeap) {
    constexpr int kBlocks = 300;
    BulletAllocator::Reserve(kBlocks);
    const long heap = BulletAllocator::HeapBlocks();
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(btAlignedAlloc(24, 16));
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(btAlignedAlloc(600, 16));
    EXPECT_EQ(BulletAllocator::HeapBlocks(), heap);
    for (void* p : blocks) btAlignedFree(p);
}

// A kept block cannot go back to the heap, so AddressSanitizer alone would take Bullet reading one
// it has freed for a good read: the pool poisons it while it waits and clears it when handed out.
TEST(BulletAllocator, AFreedBlockIsPoisonedUntilHandedOutAgain) {
#ifndef KORVAN_TEST_ASAN
    GTEST_SKIP() << "only AddressSanitizer builds poison memory";
#else
    for (const int sizeClassBytes : {24, 600, 3000}) {
        SCOPED_TRACE(sizeClassBytes);
        auto* p = static_cast<char*>(btAlignedAlloc(sizeClassBytes, 16));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(__asan_region_is_poisoned(p, sizeClassBytes), nullptr);
        btAlignedFree(p);
        EXPECT_TRUE(__asan_address_is_poisoned(p + sizeClassBytes / 2));
        auto* again = static_cast<char*>(btAlignedAlloc(sizeClassBytes, 16));
        EXPECT_EQ(again, p) << "the same block, the last one freed";
        EXPECT_EQ(__asan_region_is_poisoned(again, sizeClassBytes), nullptr);
        btAlignedFree(again);
    }
#endif
}

}
}
