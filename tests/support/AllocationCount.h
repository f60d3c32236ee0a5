#pragma once

namespace KorvanTest {
// Heap allocations made so far by the program, counted by the one file that includes
// support/CountingAllocator.h.
long Allocations();
}
