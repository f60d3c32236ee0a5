/*
 * Times whole engine frames with Google Benchmark: an empty scene, a scene of many moving copies,
 * and one copy made and destroyed per frame. Each benchmark starts its own Application before
 * touching the scene and ends with Templates::Clear, because templates are reached through static
 * calls and the library may run a function several times. The two plain frame benchmarks also
 * report heap allocations, as the change in the shared allocations counter divided by iterations.
 */
#include "engine/app/Application.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

// Counts heap allocations, so the report shows that a running frame makes none.
#include "support/CountingAllocator.h"

using namespace Korvan::Engine;

namespace {
// Does a little of what game behaviours do every frame: read and write its placement.
class Mover final : public BehaviourOf<Mover> {
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, 0.01f));
    }
    void FixedUpdate() override { steps += 1; }
    static void Fields(auto&) {}
    int steps = 0;
};

// Never finishes, so each routine stays suspended between frames.
Routine Tick() {
    for (;;) co_await NextFrame{};
}

void BuildScene(int behaviours, bool withRoutines) {
    SceneObject& car = Templates::Create("Car");
    CreateObject("Wheel", &car.GetTransform());
    car.AddComponent<Mover>();
    for (int i = 0; i < behaviours; ++i) {
        // Copies stand one unit apart on z, 0 to 199 for 200 of them; glm::quat takes w first, so
        // this is no rotation.
        SceneObject& copy = Instantiate(car, glm::vec3(0.0f, 0.0f, static_cast<float>(i)), glm::quat(1, 0, 0, 0));
        if (withRoutines) copy.GetComponent<Mover>()->StartRoutine(Tick());
    }
}
}

static void BM_EmptySceneFrame(benchmark::State& state) {
    Application app{ApplicationOptions{}};
    app.RunFrames(10);
    const long before = allocations;
    for (auto _ : state) app.RunFrame();
    state.counters["allocs/frame"] = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    Templates::Clear();
}
BENCHMARK(BM_EmptySceneFrame);

// One frame of a scene with N behaviours, each with a child transform under it.
static void BM_SceneFrame(benchmark::State& state) {
    Application app{ApplicationOptions{}};
    BuildScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    // Ten untimed frames keep start-up allocations out of the count taken next.
    app.RunFrames(10);
    const long before = allocations;
    for (auto _ : state) app.RunFrame();
    state.counters["allocs/frame"] = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    // Makes the rate per behaviour: 100 frames of 2000 count as 200000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Templates::Clear();
}
// The first two runs differ only in routines, the first and third only in count.
BENCHMARK(BM_SceneFrame)->Args({200, 0})->Args({200, 1})->Args({2000, 0});

static void BM_InstantiateAndDestroy(benchmark::State& state) {
    Application app{ApplicationOptions{}};
    SceneObject& car = Templates::Create("Car");
    // With the root's own, each copy carries nine Movers.
    for (int i = 0; i < 8; ++i) CreateObject("Part", &car.GetTransform()).AddComponent<Mover>();
    car.AddComponent<Mover>();
    for (auto _ : state) {
        Destroy(Instantiate(car, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)));
        app.RunFrame();
    }
    Templates::Clear();
}
BENCHMARK(BM_InstantiateAndDestroy);

BENCHMARK_MAIN();
