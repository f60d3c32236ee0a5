// Counts heap allocations through the global operator new of this test program, to show that
// adds, deletes, new entities and iteration stop allocating once the world has grown.
#include "engine/ecs/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// Every unaligned form is replaced, so that no pair mixes ours with the library's (a sanitizer
// build reports that as a mismatch).
namespace {
void* Allocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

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

using Korvan::Engine::World;

namespace {

struct Position {
    float x, y, z;
};
struct Speed {
    float value;
};
struct Hit {};

// One frame's worth of the churn the game does: markers made and cleared, records added and
// deleted inside loops, nested loops.
void Churn(World& world, int cars) {
    auto& positions = world.GetPool<Position>();
    auto& speeds = world.GetPool<Speed>();
    auto& hits = world.GetPool<Hit>();
    for (int i = 0; i < cars; ++i) {
        const int e = world.NewEntity();
        positions.Add(e).z = static_cast<float>(i);
        if (i % 2 == 0) speeds.Add(e).value = 1.0f;
    }
    for (int e : world.Filter<Position, Speed>()) {
        positions.Get(e).z += speeds.Get(e).value;
        hits.Add(world.NewEntity());
        speeds.Del(e);
    }
    for (int e : world.Filter<Position>().Exc<Speed>()) {
        for (int marker : world.Filter<Hit>()) hits.Del(marker);
        if (!speeds.Has(e)) speeds.Add(e);
    }
    for (int e : world.Filter<Position>()) {
        speeds.Del(e);
        positions.Del(e);
    }
}

}  // namespace

TEST(EcsAllocation, NoneOnceTheWorldHasGrown) {
    World world;
    Churn(world, 500);  // grows pools, filters and buffers
    Churn(world, 500);
    ASSERT_EQ(world.AliveCount(), 0);

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 10; ++frame) Churn(world, 500);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(world.AliveCount(), 0);
}
