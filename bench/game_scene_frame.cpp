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

// GCC cannot see that these news and deletes pair up once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long allocations = 0;
void* Allocate(std::size_t size) noexcept {
    ++allocations;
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
