#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

// Under AddressSanitizer a kept block is poisoned while it waits in its list, so that Bullet touching
// memory it has freed is still caught although the block never goes back to the heap.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KORVAN_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define KORVAN_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define KORVAN_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define KORVAN_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#endif
#endif
#ifndef KORVAN_POISON
#define KORVAN_POISON(address, bytes) ((void)(address), (void)(bytes))
#define KORVAN_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace Korvan::Engine {

namespace {

// Kept in front of the address handed to Bullet.
struct Header {
    void* raw;
    std::size_t sizeClass;
};
constexpr std::size_t kHeader = (sizeof(Header) + 15) & ~std::size_t{15};

// Powers of two from 32 bytes to 64 KB; anything larger goes straight to the heap and back.
constexpr int kClasses = 12;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kUnpooled = kClasses;
constexpr int kReservedClasses = 6;  // 32 bytes to 1 KB

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised: usable by anything that runs before this file's own initialisers.
constinit std::mutex mutex;
constinit FreeBlock* freeLists[kClasses] = {};
constinit long heapBlocks = 0;
constinit long freeBlocks = 0;
constinit long freeByClass[kClasses] = {};

std::size_t BytesOf(std::size_t sizeClass) { return kSmallest << sizeClass; }

// Everything of a waiting block but its link.
void Poison(FreeBlock* block, std::size_t sizeClass) {
    KORVAN_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock), BytesOf(sizeClass) - sizeof(FreeBlock));
}

std::size_t ClassOf(std::size_t bytes) {
    std::size_t sizeClass = 0;
    for (std::size_t capacity = kSmallest; capacity < bytes; capacity <<= 1) {
        if (++sizeClass == kClasses) return kUnpooled;
    }
    return sizeClass;
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
    const std::size_t bytes = size + kHeader + (align - 1);
    const std::size_t sizeClass = ClassOf(bytes);
    void* raw = nullptr;
    {
        std::lock_guard lock(mutex);
        if (sizeClass != kUnpooled && freeLists[sizeClass]) {
            FreeBlock* block = freeLists[sizeClass];
            freeLists[sizeClass] = block->next;
            --freeBlocks;
            --freeByClass[sizeClass];
            KORVAN_UNPOISON(block, BytesOf(sizeClass));
            raw = block;
        } else {
            ++heapBlocks;
        }
    }
    if (!raw) raw = ::operator new(sizeClass == kUnpooled ? bytes : kSmallest << sizeClass);
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + kHeader;
    void* user = reinterpret_cast<void*>((start + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1));
    new (static_cast<char*>(user) - sizeof(Header)) Header{raw, sizeClass};
    // Bullet's own allocator hands out zeroed memory; keep that, so that nothing changes with us.
    std::memset(user, 0, size);
    return user;
}

void Free(void* user) {
    if (!user) return;
    const Header header = *reinterpret_cast<const Header*>(static_cast<char*>(user) - sizeof(Header));
    if (header.sizeClass == kUnpooled) {
        ::operator delete(header.raw);
        return;
    }
    std::lock_guard lock(mutex);
    auto* block = static_cast<FreeBlock*>(header.raw);
    block->next = freeLists[header.sizeClass];
    freeLists[header.sizeClass] = block;
    Poison(block, header.sizeClass);
    ++freeBlocks;
    ++freeByClass[header.sizeClass];
}

}

void BulletAllocator::Install() { btAlignedAllocSetCustomAligned(&Allocate, &Free); }

void BulletAllocator::Reserve(int blocks) {
    std::lock_guard lock(mutex);
    for (int sizeClass = 0; sizeClass < kReservedClasses; ++sizeClass) {
        for (long n = freeByClass[sizeClass]; n < blocks; ++n) {
            auto* block = static_cast<FreeBlock*>(::operator new(kSmallest << sizeClass));
            block->next = freeLists[sizeClass];
            freeLists[sizeClass] = block;
            Poison(block, static_cast<std::size_t>(sizeClass));
            ++heapBlocks;
            ++freeBlocks;
            ++freeByClass[sizeClass];
        }
    }
}

long BulletAllocator::HeapBlocks() {
    std::lock_guard lock(mutex);
    return heapBlocks;
}

long BulletAllocator::FreeBlocks() {
    std::lock_guard lock(mutex);
    return freeBlocks;
}

}
