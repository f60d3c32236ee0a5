// Whole headless frames of each game type as the binary plays them (autopilot, every system and
// the physics), and of one-way and two-way with more traffic than the game spawns: the real-time
// factor, the heap allocations per frame once a run is under way (the goal is none), and how the
// frame grows with the number of traffic cars (the goal is linearly). Only frames of a run still
// under way count: two-way and bomb-attack runs end within a minute, and the game-over screen
// costs little. Each frame is timed by the game thread's CPU clock, which a loaded machine
// disturbs far less than the wall clock; the wall clock is reported beside it.
#include "common/SceneIndexes.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "console/GameSceneProbe.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ecs/World.h"
#include "engine/scene/Templates.h"
#include "game/frame/Startup.h"
#include "game/frame/components/GameOverComponent.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "support/CountingAllocator.h"

using namespace Korvan;
using GameType = GameScene::Data::GameType;

namespace {

constexpr float kFps = 60.0f;
constexpr int kWarmUpFrames = static_cast<int>(5 * kFps);  // the countdown, then the run under way

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool RunEnded() {
    Engine::World* world = Console::GameSceneProbe::FindWorld();
    if (!world) return false;
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    return player >= 0 && world->GetPool<GameScene::Components::GameOverComponent>().Has(player);
}

// Up to frames frames of a run of one game type, with traffic cars (0: one per template, as the
// scene builds it).
void Measure(benchmark::State& state, GameType type, int traffic, int frames) {
    Engine::Log::SetLevel(Engine::Log::Level::Warn);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "korvan-bench-game-types";
    std::filesystem::remove_all(data);
    Engine::Paths::SetDataDir(data);
    Engine::Paths::EnsureDataDir();
    Engine::Random::Seed(1);
    {
        Engine::Application app(Engine::ApplicationOptions{.fps = static_cast<int>(kFps)});
        Content::RegisterScenes(app.Scenes());
        Common::Stores::PlayerCars catalogue;
        std::string error;
        if (!Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Content::BuildCarTemplates(catalogue);
        Content::GameLaunch::autopilot = true;
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app.Scenes().EndFrame();
        if (traffic > 0) {
            // Before the scene starts: its traffic is one car per template.
            for (Engine::SceneObject* object : Engine::SceneManager::Instance().FindObjects("Startup")) {
                auto* startup = object->GetComponent<GameScene::Startup>();
                if (!startup || startup->_trafficCars.empty()) continue;
                const auto kinds = startup->_trafficCars;
                startup->_trafficCars.clear();
                for (int i = 0; i < traffic; ++i) startup->_trafficCars.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
            }
        }
        Common::Stores::Storage::Instance();
        if (!Content::GameLaunch::Apply(type, 1, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app.RunFrames(kWarmUpFrames);
        RunEnded();  // its first look grows the scene's search scratch: not the game's allocations
        for (auto _ : state) {
            const long before = allocations;
            const double cpuStart = ThreadSeconds();
            const auto wallStart = std::chrono::steady_clock::now();
            int played = 0;
            while (played < frames && !RunEnded()) {
                app.RunFrame();
                ++played;
            }
            // Taken before the counters below, whose first entries allocate.
            const long made = allocations - before;
            const double cpu = ThreadSeconds() - cpuStart;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            state.SetIterationTime(cpu);
            const double n = std::max(played, 1);
            state.counters["frames"] = played;
            state.counters["us/frame"] = cpu / n * 1e6;
            state.counters["wall_us/frame"] = wall / n * 1e6;
            state.counters["allocs/frame"] = static_cast<double>(made) / n;
            // Game seconds played per second of the game thread's time.
            state.counters["xRealTime"] = played / kFps / std::max(cpu, 1e-9);
        }
    }
    Content::GameLaunch::autopilot = false;
    Engine::Templates::Clear();
    std::filesystem::remove_all(data);
}

}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::pair<const char*, GameType> types[] = {
        {"one-way", GameType::OneWay},         {"two-way", GameType::TwoWay}, {"time-attack", GameType::TimeAttack},
        {"bomb-attack", GameType::BombAttack}, {"duel", GameType::Multiplayer},
    };
    for (const auto& [name, type] : types) {
        benchmark::RegisterBenchmark((std::string("BM_GameType/") + name).c_str(),
                                     [type](benchmark::State& state) { Measure(state, type, 0, 3600); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Traffic of growing size on both roads; on the two-way one it cruises by itself, each car
    // minding the cars ahead in its lane.
    const std::pair<std::string, GameType> roads[] = {{"BM_Traffic/", GameType::OneWay}, {"BM_TrafficTwoWay/", GameType::TwoWay}};
    for (const auto& road : roads) {
        const GameType type = road.second;
        for (const int cars : {24, 100, 1000}) {
            benchmark::RegisterBenchmark((road.first + std::to_string(cars)).c_str(),
                                         [type, cars](benchmark::State& state) { Measure(state, type, cars, cars >= 1000 ? 300 : 1800); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
