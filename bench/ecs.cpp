// ECS costs per entity: iterating a two-type filter, adding and deleting a record, and the
// marker-entity round trip the game makes for every collision and button press.
#include "engine/ecs/World.h"

#include <benchmark/benchmark.h>

using Korvan::Engine::World;

namespace {

struct Position {
    float x, y, z;
};
struct Velocity {
    float x, y, z;
};
struct Marker {};

void Populate(World& world, int count) {
    auto& positions = world.GetPool<Position>();
    auto& velocities = world.GetPool<Velocity>();
    for (int i = 0; i < count; ++i) {
        const int e = world.NewEntity();
        positions.Add(e);
        if (i % 4 != 0) velocities.Add(e).z = 1.0f;
    }
}

void IterateTwoTypes(benchmark::State& state) {
    World world;
    Populate(world, static_cast<int>(state.range(0)));
    auto& positions = world.GetPool<Position>();
    auto& velocities = world.GetPool<Velocity>();
    auto& filter = world.Filter<Position, Velocity>().Get();
    for (auto _ : state) {
        for (int e : filter) {
            Position& p = positions.Get(e);
            const Velocity& v = velocities.Get(e);
            p.x += v.x * 0.02f;
            p.y += v.y * 0.02f;
            p.z += v.z * 0.02f;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(IterateTwoTypes)->Arg(100)->Arg(10000);

void IterateWithExclude(benchmark::State& state) {
    World world;
    Populate(world, static_cast<int>(state.range(0)));
    auto& positions = world.GetPool<Position>();
    auto& filter = world.Filter<Position>().Exc<Velocity>();
    for (auto _ : state) {
        for (int e : filter) positions.Get(e).z += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(IterateWithExclude)->Arg(10000);

// Add then delete one record on every entity, with two filters watching the type.
void AddDelete(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    Populate(world, count);
    auto& markers = world.GetPool<Marker>();
    world.Filter<Position, Marker>();
    world.Filter<Position>().Exc<Marker>();
    for (auto _ : state) {
        for (int e = 0; e < count; ++e) markers.Add(e);
        for (int e = 0; e < count; ++e) markers.Del(e);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddDelete)->Arg(10000);

// Same, but inside an iteration, so every change waits for the loop's end.
void AddDeleteWhileIterating(benchmark::State& state) {
    World world;
    Populate(world, static_cast<int>(state.range(0)));
    auto& velocities = world.GetPool<Velocity>();
    auto& moving = world.Filter<Position, Velocity>().Get();
    auto& still = world.Filter<Position>().Exc<Velocity>();
    for (auto _ : state) {
        for (int e : moving) velocities.Del(e);
        for (int e : still) velocities.Add(e);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddDeleteWhileIterating)->Arg(10000);

// A one-shot event: new entity, marker on, seen by a filter, marker off (the entity ends).
void MarkerEntityRoundTrip(benchmark::State& state) {
    World world;
    Populate(world, 1000);
    auto& markers = world.GetPool<Marker>();
    auto& filter = world.Filter<Marker>().Get();
    for (auto _ : state) {
        markers.Add(world.NewEntity());
        for (int e : filter) markers.Del(e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MarkerEntityRoundTrip);

}  // namespace

BENCHMARK_MAIN();
