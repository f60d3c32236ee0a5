// One frame of the real game scene (scene 2 as content builds it): the frame loop, Startup and
// its system groups, with the heap allocations each frame makes once the run is under way.
#include "common/SceneIndexes.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

using namespace Korvan;

static void BM_GameSceneFrame(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::Log::Level::Warn);
    Engine::Application app{Engine::ApplicationOptions{}};
    Content::RegisterScenes(app.Scenes());
    app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
    app.RunFrames(60);  // loaded, started, groups warmed up
    const long before = allocations;
    for (auto _ : state) app.RunFrame();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    Engine::Templates::Clear();
}
BENCHMARK(BM_GameSceneFrame);

BENCHMARK_MAIN();
