// One whole frame of a one-way run as the binary plays it headless: every system of the game
// scene, the physics step with the player's car and 24 traffic cars, and the autopilot's thumb.
// Also the cost of each system alone and of the physics step alone, and the heap allocations per
// frame once the run is under way (the goal is none).
#include "common/SceneIndexes.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "console/GameSceneProbe.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/ecs/ISystem.h"
#include "engine/ecs/Systems.h"
#include "engine/physics/PhysicsScene.h"
#include "game/frame/Startup.h"

#include <benchmark/benchmark.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "support/CountingAllocator.h"

using namespace Korvan;

namespace {

constexpr float kFps = 60.0f;

// The run every benchmark here measures, started once and warmed up for 20 s of game time.
struct Run {
    Run() {
        Engine::Log::SetLevel(Engine::Log::Level::Warn);
        dataDir = std::filesystem::temp_directory_path() / "korvan-bench-game-frame";
        std::filesystem::remove_all(dataDir);
        Engine::Paths::SetDataDir(dataDir);
        Engine::Paths::EnsureDataDir();
        Engine::Random::Seed(1);
        Common::Stores::PlayerCars catalogue;
        std::string error;
        if (!Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) {
            Engine::Log::Error("{}", error);
            std::abort();
        }
        app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.fps = static_cast<int>(kFps)});
        Content::RegisterScenes(app->Scenes());
        Content::BuildCarTemplates(catalogue);
        Content::GameLaunch::autopilot = true;
        app->Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app->Scenes().EndFrame();
        Common::Stores::Storage::Instance();
        Content::GameLaunch::Apply(GameScene::Data::GameType::OneWay, 1, error);
        app->RunFrames(static_cast<int>(20 * kFps));
        startup = Console::GameSceneProbe::FindStartup();
        if (!startup) std::abort();
    }
    ~Run() {
        app.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine::Application> app;
    GameScene::Startup* startup = nullptr;
};

Run& TheRun() {
    static Run run;
    return run;
}

void BM_GameFrame(benchmark::State& state) {
    Run& run = TheRun();
    const long before = allocations;
    for (auto _ : state) run.app->RunFrame();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    // Game seconds played per real second.
    state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(state.iterations()) / kFps,
                                                     benchmark::Counter::kIsRate);
}

void BM_PhysicsStep(benchmark::State& state) {
    Run& run = TheRun();
    for (auto _ : state) run.app->Physics().FixedStep(0.02f);
}

// One system of a group, run alone on the live world.
void BM_System(benchmark::State& state, Engine::Systems* group, Engine::IRunSystem* system) {
    for (auto _ : state) system->Run(*group);
}

std::string ShortName(const Engine::ISystem& system) {
    int status = 0;
    char* text = abi::__cxa_demangle(typeid(system).name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? text : typeid(system).name();
    std::free(text);
    // Strip the namespaces, keeping a template's argument.
    const std::size_t open = name.find('<');
    const std::size_t cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    name = cut == std::string::npos ? name : name.substr(cut + 2);
    for (std::size_t at; (at = name.find("Korvan::GameScene::Components::")) != std::string::npos;) {
        name.erase(at, std::string("Korvan::GameScene::Components::").size());
    }
    return name;
}

void RegisterSystems(const char* label, Engine::Systems* group) {
    for (const auto& system : group->GetAllSystems()) {
        auto* run = dynamic_cast<Engine::IRunSystem*>(system.get());
        if (!run) continue;
        benchmark::RegisterBenchmark((std::string("BM_System/") + label + "/" + ShortName(*system)).c_str(), BM_System,
                                     group, run);
    }
}

}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A fixed minute of game, so that every run measures the same stretch of the drive (a run left to
    // the benchmark's own count drives on until the autopilot crashes, then times the game-over screen).
    benchmark::RegisterBenchmark("BM_GameFrame", BM_GameFrame)->Iterations(3600);
    benchmark::RegisterBenchmark("BM_PhysicsStep", BM_PhysicsStep)->Iterations(3000);
    Run& run = TheRun();
    RegisterSystems("Update", run.startup->UpdateSystems());
    RegisterSystems("Fixed", run.startup->FixedUpdateSystems());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
