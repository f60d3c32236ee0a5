// Counts heap allocations through the global operator new of this test program, to show that
// adds, deletes, new entities and iteration stop allocating once the world has grown.
#include "engine/ecs/World.h"

#include <gtest/gtest.h>

#include "support/CountingAllocator.h"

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

    const long before = allocations;
    for (int frame = 0; frame < 10; ++frame) Churn(world, 500);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(world.AliveCount(), 0);
}

// The first carriers of a type (a run's first crash, its end) find their places ready once the
// world has reserved room, in the pools and filters made before the reservation and after it.
TEST(EcsAllocation, NoneForTheFirstCarriersOfATypeInAReservedWorld) {
    World world;
    auto& positions = world.GetPool<Position>();
    for (int i = 0; i < 100; ++i) positions.Add(world.NewEntity()).z = static_cast<float>(i);
    auto& speeds = world.GetPool<Speed>();
    auto& moving = world.Filter<Position, Speed>().Get();
    world.Reserve(world.IdLimit() + 116);
    auto& hits = world.GetPool<Hit>();
    auto& still = world.Filter<Position>().Exc<Speed>();
    auto& all = world.Filter<Position>().Get();

    const long before = allocations;
    for (int e : all) {
        speeds.Add(e).value = 1.0f;
        hits.Add(world.NewEntity());  // made inside the loop: waits for the lock's release
    }
    for (int i = 0; i < 16; ++i) hits.Add(world.NewEntity());
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(moving.Count(), 100);
    EXPECT_EQ(still.Count(), 0);
    EXPECT_EQ(hits.Count(), 116);
}
