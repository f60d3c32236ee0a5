// Frame times of the windowed game at 1280x720 on the machine's GL (Mesa's llvmpipe with two
// threads under SDL's offscreen driver, as in CI): a one-way run driven by the autopilot, once per
// quality level. Each frame is timed to the GPU's finish; median and 99th percentile are reported.
#include "common/SceneIndexes.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/app/WindowBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <new>

// Every allocation the process makes, so the benchmark can report those a frame makes.
#include "support/AllocationTrace.h"
#include "support/CountingAllocator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Korvan;

namespace {

constexpr int kWarmUpFrames = 240;  // the countdown, then the car under way

// CPU time of every thread of the process (the game's and the software GPU's), s: steadier than
// the wall clock on a busy machine.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowedFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Engine::Log::SetLevel(Engine::Log::Level::Warn);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "korvan-bench-render";
    std::filesystem::remove_all(data);
    Engine::Paths::SetDataDir(data);
    Engine::Paths::EnsureDataDir();

    Engine::WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;  // the run advances as at 60 fps, however long a frame takes
    std::string error;
    auto backend = Engine::WindowBackend::Create(options, error);
    if (!backend) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Engine::WindowBackend& window = *backend;
    Engine::ApplicationOptions appOptions;
    appOptions.backend = std::move(backend);
    {
        Engine::Application app(std::move(appOptions));
        Content::RegisterScenes(app.Scenes());
        Common::Stores::PlayerCars catalogue;
        if (!Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Content::BuildCarTemplates(catalogue);
        Content::GameLaunch::autopilot = true;
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app.Scenes().EndFrame();
        Common::Stores::Storage::Instance();
        Content::GameLaunch::Apply(GameScene::Data::GameType::OneWay, 0, error);
        Engine::QualitySettings::SetQualityLevel(level);
        app.RunFrames(kWarmUpFrames);
        window.Finish();

        std::vector<double> frames;
        frames.reserve(4096);
        const double cpuStart = ProcessSeconds();
        KorvanTest::AllocationTrace trace;
        trace.Start();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            app.RunFrame();
            window.Finish();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frames.push_back(seconds);
            state.SetIterationTime(seconds);
        }
        trace.Stop();
        const double cpuPerFrame = (ProcessSeconds() - cpuStart) / static_cast<double>(frames.size());
        // C++ allocations in the frame, the game's and the engine's apart from the driver's: llvmpipe's
        // shader compiler (LLVM) makes a few when something new first comes into view.
        const auto perFrame = [&](long count) { return static_cast<double>(count) / static_cast<double>(frames.size()); };
        state.counters["allocs/frame"] = perFrame(trace.Ours());
        state.counters["driver_allocs/frame"] = perFrame(trace.Driver());
        if (trace.Caught()) std::fprintf(stderr, "the first allocation of the game's: %s", trace.First().c_str());
        std::sort(frames.begin(), frames.end());
        const auto at = [&](double q) { return frames[std::min(frames.size() - 1, static_cast<std::size_t>(q * static_cast<double>(frames.size())))]; };
        state.counters["median_ms"] = at(0.5) * 1e3;
        state.counters["p99_ms"] = at(0.99) * 1e3;
        state.counters["cpu_ms"] = cpuPerFrame * 1e3;
        const Engine::RenderStats& stats = window.GetRenderer().Stats();
        state.counters["draws"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.SetLabel(std::string(Engine::QualitySettings::LevelName(level)));
    }
    Content::GameLaunch::autopilot = false;
    Engine::Templates::Clear();
    Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::kLevelCount - 1);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_WindowedFrame)->DenseRange(0, 2)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv) {
    // Before any context exists: llvmpipe reads its thread count once.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
