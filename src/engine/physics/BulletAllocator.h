#pragma once
#include <cstddef>

namespace Korvan::Engine {

// Every allocation Bullet makes, served from free lists by size class. Bullet frees and makes
// again what a running world needs step after step (broadphase nodes as bodies move between its
// two trees, a new pair's algorithm arrays and manifolds): with the blocks kept for reuse, a world
// under way stops reaching the heap once it has seen its busiest moment. Blocks come from, and
// large ones go back to, the global operator new, so that a program counting that sees Bullet too.
class BulletAllocator final {
public:
    // Routes Bullet's allocations here. Runs once, before main (from PhysicsWorld.cpp), so that no
    // block made by Bullet's own allocator is ever handed back to this one.
    static void Install();

    // Puts blocks on the free lists until each class up to 1 KB holds at least `blocks`: what a
    // new pair's arrays and a query's stacks take, made at load instead of at the busiest moment.
    static void Reserve(int blocks);

    // Blocks taken from the heap so far, and blocks now on the free lists.
    static long HeapBlocks();
    static long FreeBlocks();
};

}
