#include "common/SceneIndexes.h"
#include "common/FirstLaunchQuality.h"
#include "common/SceneLoader.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "console/ConsoleCommands.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "console/RunSummary.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/WindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Links.h"
#include "engine/services/Localization.h"
#include "game/frame/GameActions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

using namespace Korvan;
using namespace Korvan::Engine;

namespace {

// A frame is never longer than Time::kMaxFrame: a lower rate would not be the rate asked for.
constexpr int kMinFps = 3;
static_assert(1.0f / kMinFps <= Time::kMaxFrame);

// The log file in the data directory: korvan.log and two older ones, each up to 1 MiB.
constexpr std::size_t kLogFileBytes = 1 << 20;
constexpr std::size_t kLogFilesKept = 2;

std::atomic<bool> interrupted{false};
std::atomic<int> caughtSignal{0};

// The run ends at the next frame and shuts down as at its end; a second signal ends it at once.
void OnSignal(int signal) {
    caughtSignal = signal;
    interrupted = true;
    std::signal(signal, SIG_DFL);
}

struct Launch {
    bool headless = false;
    int frames = -1;  // -1: until the script ends, or until interrupted
    int fps = 60;
    std::uint64_t seed = 0;
    std::string seedText;  // "": a new seed each run
    bool seedGiven = false;
    bool dataDirGiven = false;
    std::string logLevel = "info";
    std::string dataDir;
    std::string assetsDir;
    std::string script;
    std::string language;
    std::string quality;   // "": the saved setting
    std::string mode;      // "": the scene's own parameters
    int car = 0;           // 0: the stored selected car
    double seconds = -1;   // < 0: no summary run
    bool autopilot = false;
    bool fullscreen = false;
    std::string size;
    std::string screenshot;
    std::string date;      // "": the system clock's local date
};

// Digits only, within 64 bits: CLI11 would take "-1" as 2^64 - 1 and wrap larger numbers.
bool ParseSeed(std::string_view text, std::uint64_t& seed) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// True when a and b spell the same word whatever the case: "middle" names the level "Middle".
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

int RunScript(AutomationConsole& console, const std::string& script) {
    if (script == "-") return console.Run(std::cin, std::cerr);
    // A directory opens as a stream that reads nothing: it would run as an empty script.
    std::error_code error;
    std::ifstream file;
    if (!std::filesystem::is_directory(script, error)) file.open(script);
    if (!file.is_open()) {
        const std::string reason = std::filesystem::is_directory(script, error) ? std::string("it is a directory")
                                                                                : std::generic_category().message(errno);
        std::cerr << AutomationConsole::ErrorLine(fmt::format("cannot read the script file {}: {}", script, reason), 0) << std::endl;
        return 2;
    }
    return console.Run(file, std::cerr);
}

// The flags, into `launch`.
void AddOptions(CLI::App& cli, Launch& launch) {
    cli.set_version_flag("--version", std::string("korvan ") + KORVAN_VERSION, "Print the version and exit");
    cli.add_flag("--headless", launch.headless, "Run without a window, audio device or pacing");
    auto* frames = cli.add_option("--frames", launch.frames, "Run this many frames, then exit")->check(CLI::Range(0, 2147483647));
    cli.add_option("--fps", launch.fps, "Frame rate of headless and scripted runs, 3 to 10000: every frame lasts 1/N s")
        ->check(CLI::Range(kMinFps, 10000));
    cli.add_option("--seed", launch.seedText, "Seed of the shared random generator, 0 to 18446744073709551615 (default: a new one each run)")
        ->check([](const std::string& text) {
            std::uint64_t seed = 0;
            return ParseSeed(text, seed) ? std::string() : std::string("expected a whole number from 0 to 18446744073709551615");
        });
    cli.add_option("--log-level", launch.logLevel, "Log detail: trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--data-dir", launch.dataDir, "Directory of the saved records (default $XDG_DATA_HOME/korvan)");
    cli.add_option("--assets", launch.assetsDir, "Directory of the game's assets");
    cli.add_option("--lang", launch.language, "Language of the texts, e.g. en or de (default: the system's)");
    cli.add_option("--quality", launch.quality, "Graphics quality low, middle or high, kept for later runs (default: the saved one)")
        ->check(CLI::IsMember({"low", "middle", "high"}));
    auto* script = cli.add_option("--script", launch.script, "Run the automation console script FILE (- reads standard input)");
    cli.add_option("--mode", launch.mode, "Start a run of this game type: one-way, two-way, time-attack, bomb-attack or duel")
        ->check(CLI::IsMember(Content::GameLaunch::ModeNames()));
    cli.add_option("--car", launch.car, "Catalogue id of the player's car (default: the selected car)")
        ->check(CLI::Range(1, 2147483647));
    cli.add_option("--seconds", launch.seconds, "Play S seconds of game time, then print a JSON summary line")
        ->check(CLI::Range(0.0, 1.0e7))->excludes(script)->excludes(frames);
    cli.add_flag("--autopilot", launch.autopilot, "Let the bot drive, through the on-screen joystick");
    auto* headless = cli.get_option("--headless");
    cli.add_flag("--fullscreen", launch.fullscreen, "Open the window full screen (F11 switches)")->excludes(headless);
    cli.add_option("--size", launch.size, "Window size WxH in screen points (default 1280x720)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return Engine::WindowOptions::ParseSize(text, w, h)
                       ? std::string()
                       : fmt::format("expected WxH with each side from {} to {}, e.g. 1280x720", Engine::WindowOptions::kMinSize,
                                     Engine::WindowOptions::kMaxSize);
        })
        ->excludes(headless);
    cli.add_option("--date", launch.date, "Today's date for this run, YYYY-MM-DD (default: the system clock's)")
        ->check([](const std::string& text) {
            Engine::Date date;
            return Engine::Calendar::ParseIsoDate(text, date) ? std::string() : std::string("expected a date YYYY-MM-DD");
        });
    cli.add_option("--screenshot", launch.screenshot, "After the run (see --frames), save the last frame as the PNG FILE")
        ->excludes(headless);
}

// Each step below gives an exit code when the launch stops there.
using Stop = std::optional<int>;

Stop ParseCommandLine(CLI::App& cli, Launch& launch, int argc, char** argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "korvan: %s (see --help)\n", e.what());
        return 2;
    }
    launch.seedGiven = cli.count("--seed") > 0;
    if (launch.seedGiven) ParseSeed(launch.seedText, launch.seed);
    launch.dataDirGiven = cli.count("--data-dir") > 0;
    return std::nullopt;
}

// The log, the places, the date, the language and the shared generator's seed.
Stop ApplyProcessSettings(Launch& launch) {
    Log::Level level = Log::Level::Info;
    Log::ParseLevel(launch.logLevel, level);
    Log::SetLevel(level);
    if (!launch.dataDir.empty()) Paths::SetDataDir(launch.dataDir);
    if (!launch.date.empty()) {
        Date today;
        Calendar::ParseIsoDate(launch.date, today);
        Calendar::SetToday(today);
    }
    if (!launch.assetsDir.empty()) Paths::SetAssetsDir(launch.assetsDir);
    if (!launch.language.empty()) {
        // Only a language that has a table: the name becomes part of a file path.
        const auto available = Localization::AvailableLanguages();
        if (std::find(available.begin(), available.end(), launch.language) == available.end()) {
            std::fprintf(stderr, "korvan: --lang: no texts for '%s' (have: %s) (see --help)\n", launch.language.c_str(),
                         fmt::format("{}", fmt::join(available, ", ")).c_str());
            return 2;
        }
        Localization::SetPreferredLanguage(launch.language);
    }
    if (!launch.seedGiven) launch.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    Random::Seed(launch.seed);
    return std::nullopt;
}

// A broken car catalogue stops the game here, before anything is written.
Stop LoadCatalogue(Common::Stores::PlayerCars& catalogue) {
    std::string error;
    if (!Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) {
        Log::Error("{}", error);
        return 1;
    }
    return std::nullopt;
}

// The data directory, and the log file in it. One that was asked for and cannot be made stops the
// game; the default one that cannot be made leaves the game playing without saving.
Stop OpenDataDir(const Launch& launch) {
    std::string error;
    if (!Paths::EnsureDataDir(error)) {
        if (launch.dataDirGiven) {
            std::fprintf(stderr, "korvan: --data-dir: %s (see --help)\n", error.c_str());
            return 2;
        }
        Log::Error("{}; the game plays without saving", error);
        return std::nullopt;
    }
    if (!Log::OpenFile((Paths::DataDir() / "korvan.log").string(), kLogFileBytes, kLogFilesKept, error)) {
        Log::Warn("no log file: {}", error);
    }
    return std::nullopt;
}

// The window and the audio device of a windowed run; a headless run has neither.
Stop OpenDevices(const Launch& launch, std::unique_ptr<IBackend>& window, std::unique_ptr<AudioDevice>& sound,
                 std::string& soundName) {
    if (launch.headless) return std::nullopt;
    // SDL would try every video driver, print their complaints and end with a window nobody sees.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "korvan: no display (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless to play "
                             "without a window, or set SDL_VIDEODRIVER=offscreen to draw off screen\n");
        return 1;
    }
    WindowOptions windowOptions;
    WindowOptions::ParseSize(launch.size, windowOptions.width, windowOptions.height);
    windowOptions.fullscreen = launch.fullscreen;
    // A scripted or photographed run steps fixed frames, so that it repeats.
    if (!launch.script.empty() || !launch.screenshot.empty()) windowOptions.fixedFrameSeconds = 1.0f / static_cast<float>(launch.fps);
    std::string error;
    window = WindowBackend::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "korvan: cannot open the game window: %s; run with --headless to play without one\n", error.c_str());
        return 1;
    }
    sound = AudioDevice::OpenForGame(soundName);
    return std::nullopt;
}

// The run's first line: what it is, where it keeps its files, what draws and what plays its sound.
void LogStart(const Launch& launch, const IBackend* window, const std::string& soundName) {
    const std::string graphics = window ? window->GraphicsName() : std::string("no window (headless)");
    Log::Info("korvan {}; data {}; {}; {}; seed {}", KORVAN_VERSION, Paths::DataDir().string(), graphics,
              launch.headless ? std::string("no sound (headless)") : soundName, launch.seed);
    if (graphics.find("llvmpipe") != std::string::npos || graphics.find("softpipe") != std::string::npos) {
        Log::Info("the GPU is emulated in software: the Middle graphics quality keeps the game smooth (--quality middle)");
    }
}

// The scenes, the car templates and the records, with --quality saved into them.
void BuildGame(Application& app, const Common::Stores::PlayerCars& catalogue, const Launch& launch) {
    GameScene::GameActions::Get();  // the game's keys, before the first frame polls them
    Content::RegisterScenes(app.Scenes());
    Content::BuildCarTemplates(catalogue);
    // Whether the player has any settings yet, seen before the records are made.
    const bool settingsStored = std::filesystem::exists(Paths::DataDir() / Common::Stores::Impls::GameSettings::kFileName);
    // The records exist before anything reads the selected car (the loading scene makes sure too).
    Common::Stores::Storage::Instance();
    if (!launch.quality.empty()) {
        // Saved as the settings would save it, so that the next run keeps it.
        int level = 0;
        while (level + 1 < QualitySettings::kLevelCount && !SameLetters(QualitySettings::LevelName(level), launch.quality)) {
            ++level;
        }
        Common::Stores::Storage::Instance().GameSettings().SetGraphicsQuality(static_cast<Common::Stores::Impls::Quality>(level));
    }
    // A first launch in a window finds the quality this computer holds; a scripted or photographed
    // run steps fixed frames, so that its pictures repeat, and keeps the quality it has.
    if (!launch.headless && launch.script.empty() && launch.screenshot.empty() && launch.quality.empty() && !settingsStored) {
        SceneObject& probe = CreateObject("FirstLaunchQuality");
        probe.AddComponent<Common::FirstLaunchQuality>().software = app.Backend().SoftwareRenderer();
        DontDestroyOnLoad(probe);
    }
}

// Every start goes through the loading scene: straight into a run for --mode or --car, else with
// no target, which takes the first pass on to the menu.
Stop OpenFirstScene(Application& app, const Launch& launch) {
    const bool straightIntoRun = !launch.mode.empty() || launch.car != 0;
    if (straightIntoRun) {
        GameScene::Data::GameType type = GameScene::Data::GameType::OneWay;
        Content::GameLaunch::ParseMode(launch.mode, type);
        std::string error;
        if (!Content::GameLaunch::Apply(type, launch.car, error)) {
            std::fprintf(stderr, "korvan: %s\n", error.c_str());
            return 2;
        }
        Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
    } else {
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Loading));
    }
    // Finish opening the loading scene before frame 1, so that a script starts inside it.
    app.Scenes().EndFrame();
    return std::nullopt;
}

// The script, the summary run or the frames; the exit code.
int Play(Application& app, const Launch& launch) {
    if (!launch.script.empty()) {
        AutomationConsole console(app, std::cout);
        console.StopOnSignal(caughtSignal);
        Console::RegisterConsole(console);
        return RunScript(console, launch.script);
    }
    if (launch.seconds >= 0) {
        std::cout << Console::RunSummary::Play(app, launch.seconds, interrupted) << std::endl;
        return 0;
    }
    if (launch.frames >= 0) {
        std::cout << Console::RunSummary::PlayFrames(app, launch.frames, interrupted) << std::endl;
        return 0;
    }
    while (!interrupted && !app.QuitRequested()) app.RunFrame();
    return 0;
}

bool SaveScreenshot(Application& app, const std::string& file) {
    std::string error;
    if (app.Backend().SaveScreenshot(file, error)) return true;
    std::fprintf(stderr, "korvan: screenshot %s not saved: %s\n", file.c_str(), error.c_str());
    return false;
}

}

int main(int argc, char** argv) {
    CLI::App cli{"Korvan: an arcade highway driving game"};
    Launch launch;
    AddOptions(cli, launch);
    if (const Stop stop = ParseCommandLine(cli, launch, argc, argv)) return *stop;
    if (const Stop stop = ApplyProcessSettings(launch)) return *stop;
    Common::Stores::PlayerCars catalogue;
    if (const Stop stop = LoadCatalogue(catalogue)) return *stop;
    if (const Stop stop = OpenDataDir(launch)) return *stop;

    std::unique_ptr<AudioDevice> sound;  // outlives the game, whose sources stop on the way out
    std::unique_ptr<IBackend> window;
    std::string soundName;
    if (const Stop stop = OpenDevices(launch, window, sound, soundName)) return *stop;
    LogStart(launch, window.get(), soundName);
    // A person at the window gets links opened; scripted and photographed runs only record them.
    Links::SetOpensLinks(!launch.headless && launch.script.empty() && launch.screenshot.empty());
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Content::GameLaunch::autopilot = launch.autopilot;
    ApplicationOptions options;
    options.fps = launch.fps;
    options.backend = std::move(window);
    Application app(std::move(options));
    BuildGame(app, catalogue, launch);
    if (const Stop stop = OpenFirstScene(app, launch)) return *stop;

    int code = Play(app, launch);
    if (!launch.screenshot.empty() && !SaveScreenshot(app, launch.screenshot)) code = 1;
    std::cout.flush();
    return code;
}
