// Saving (with fsync of the file and its directory) and loading each record, the preferences and
// the catalogue. The files go to $KORVAN_BENCH_DIR, else the system's temporary directory: the
// save times are those of that file system.
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/PlayerCars.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Korvan;
using namespace Korvan::Common::Stores;

namespace {

// The initialiser of the static runs once, on the first call, so the directory exists and the log
// level and data directory are set before a benchmark that goes through here touches a file. Later
// calls only return the stored path, which keeps them cheap inside timed loops.
std::filesystem::path Dir() {
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("KORVAN_BENCH_DIR");
        // An empty variable counts as unset. With a base of /mnt/disk and process id 42 the files
        // go to /mnt/disk/korvan-bench-42, so two runs at once don't share records.
        auto path = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                    ("korvan-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        Engine::Log::SetLevel(Engine::Log::Level::Error);
        Engine::Paths::SetDataDir(path);
        return path;
    }();
    return dir;
}

// Loaded on first use and then shared, so the car benchmarks don't time the parse. A failed load
// is logged and they go on with whatever it left.
const PlayerCars& Catalogue() {
    static const PlayerCars cars = [] {
        PlayerCars loaded;
        std::string error;
        if (!PlayerCars::Load(PlayerCars::AssetPath(), loaded, error)) Engine::Log::Error("{}", error);
        return loaded;
    }();
    return cars;
}

void BM_SaveGameData(benchmark::State& state) {
    Impls::GameData data(Dir());
    std::uint32_t currency = 0;
    // Counts 1, 2, 3 and so on, so successive calls never pass the same value.
    for (auto _ : state) data.SetCurrency(++currency);
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond);

void BM_SaveGameSettings(benchmark::State& state) {
    Impls::GameSettings settings(Dir());
    bool sound = true;
    // Flips before each call: false first, then true, so each call changes the setting.
    for (auto _ : state) settings.SetSoundEnabled(sound = !sound);
}
BENCHMARK(BM_SaveGameSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveCarSettings(benchmark::State& state) {
    Impls::CarSettings cars(Dir(), Catalogue());
    for (auto _ : state) cars.Save();
    state.SetLabel(std::to_string(cars.GetCars().size()) + " cars");
}
BENCHMARK(BM_SaveCarSettings)->Unit(benchmark::kMicrosecond);

void BM_SavePreferences(benchmark::State& state) {
    // Called for its side effect: Prefs is given no path here, so the data directory has to be set
    // first.
    Dir();
    Engine::Prefs::Reload();
    Engine::Prefs::SetString("last_got_the_reward", "2024-05-01");
    int streak = 0;
    for (auto _ : state) Engine::Prefs::SetInt("current_reward_streak", ++streak);
}
BENCHMARK(BM_SavePreferences)->Unit(benchmark::kMicrosecond);

void BM_LoadGameData(benchmark::State& state) {
    // Writes a record before timing starts, so the loop has a file to read whichever benchmarks
    // ran earlier. Each pass then builds a new object.
    Impls::GameData(Dir()).Save();
    for (auto _ : state) benchmark::DoNotOptimize(Impls::GameData(Dir()).Currency());
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

void BM_LoadGameSettings(benchmark::State& state) {
    Impls::GameSettings(Dir()).Save();
    for (auto _ : state) benchmark::DoNotOptimize(Impls::GameSettings(Dir()).SoundEnabled());
}
BENCHMARK(BM_LoadGameSettings)->Unit(benchmark::kMicrosecond);

void BM_LoadCarSettings(benchmark::State& state) {
    // This also loads the catalogue, which keeps that cost out of the loop below.
    Impls::CarSettings(Dir(), Catalogue()).Save();
    for (auto _ : state) benchmark::DoNotOptimize(Impls::CarSettings(Dir(), Catalogue()).CarId());
}
BENCHMARK(BM_LoadCarSettings)->Unit(benchmark::kMicrosecond);

void BM_LoadPreferences(benchmark::State& state) {
    Dir();
    Engine::Prefs::SetString("last_got_the_reward", "2024-05-01");
    for (auto _ : state) {
        Engine::Prefs::Reload();
        benchmark::DoNotOptimize(Engine::Prefs::GetInt("current_reward_streak"));
    }
}
BENCHMARK(BM_LoadPreferences)->Unit(benchmark::kMicrosecond);

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh catalogue each pass, so no load starts from the last one's contents.
        PlayerCars cars;
        std::string error;
        benchmark::DoNotOptimize(PlayerCars::Load(PlayerCars::AssetPath(), cars, error));
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // Removes only this process's subdirectory, not the base. The error code overload reports a
    // failure through ec instead of throwing.
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
