#pragma once
#include <cstddef>

namespace KorvanTest {
// Heap allocations made so far by the program, counted by the one file that includes
// support/CountingAllocator.h.
long Allocations();
// Told of each allocation while set (support/AllocationTrace.h); the hook must not allocate.
void SetAllocationHook(void (*hook)(std::size_t size));
}
