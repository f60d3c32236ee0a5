#pragma once
// Replaces the global allocation functions with counting ones, so that a benchmark or a test can
// tell how many heap allocations a stretch of work makes (read `allocations` before and after).
// Every unaligned form is replaced, so that no pair mixes ours with the library's (a sanitizer
// build reports that as a mismatch). Include it from exactly one file of a program.
#include <cstdlib>
#include <new>

// GCC cannot see that these news and deletes pair up once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long allocations = 0;
// Told of each allocation while set (a test tracing where they come from); it must not allocate.
void (*onAllocation)(std::size_t size) = nullptr;
void* Allocate(std::size_t size) noexcept {
    ++allocations;
    if (onAllocation) onAllocation(size);
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace
// The count and the hook for the program's other files (support/AllocationCount.h).
namespace KorvanTest {
long Allocations() { return allocations; }
void SetAllocationHook(void (*hook)(std::size_t size)) { onAllocation = hook; }
}
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
