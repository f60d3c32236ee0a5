// The browser build's entry point. The page hands its query over as flags (web/page.js); node
// hands over its command line. In the page the game runs from the browser's animation frames; a
// headless run plays to its end at once, as the desktop's does.
#include "WebScriptRunner.h"

#include "common/FirstLaunchQuality.h"
#include "common/SceneIndexes.h"
#include "common/SceneLoader.h"
#include "common/stores/GameSettings.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "console/ConsoleCommands.h"
#include "console/RunSummary.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/WebCanvas.h"
#include "engine/app/WebMainLoop.h"
#include "engine/app/WindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Calendar.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Links.h"
#include "game/frame/GameActions.h"

#include <CLI/CLI.hpp>
#include <emscripten/emscripten.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace Korvan;
using namespace Korvan::Engine;

namespace {

// Where page.js mounts IndexedDB (MEMFS under node) and unpacks the assets.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";

struct Launch {
    bool headless = false;
    int frames = -1;
    int fps = 60;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string logLevel = "info";
    std::string script;
    std::string quality;
    std::string date;
    std::string mode;
    int car = 0;
    double seconds = -1;
    bool autopilot = false;
    bool console = false;
    float pixelRatio = 2.0f;
};

// Everything the page's frames use; it outlives main.
struct Game {
    std::unique_ptr<AudioDevice> sound;
    std::unique_ptr<Application> app;
    std::unique_ptr<AutomationConsole> console;
    std::unique_ptr<Web::WebScriptRunner> runner;
    int frames = -1;
    bool reported = false;
    bool started = false;
};

Game* game = nullptr;

// The records are in IndexedDB only once page.js has copied them there.
void PersistRecords() {
    EM_ASM({
        if (Module.korvanPersist) Module.korvanPersist();
    });
}

void ReportScriptEnd(int code) {
    EM_ASM({
        if (Module.korvanConsoleIdle) Module.korvanConsoleIdle($0);
    }, code);
}

bool PageFrame(void*) {
    Game& g = *game;
    bool more = true;
    if (g.runner) {
        // A scripted page advances only as its script says, so that the run repeats.
        if (g.runner->Step()) {
            g.reported = false;
        } else if (!g.reported) {
            g.reported = true;
            ReportScriptEnd(g.runner->ExitCode());
        }
    } else {
        g.app->RunFrame();
        if (g.frames > 0) --g.frames;
        more = g.frames != 0;
    }
    if (!g.started) {
        g.started = true;
        // Page load to the end of the first frame, for the page's own numbers.
        EM_ASM({ Module.korvanFirstFrame = performance.now(); });
    }
    return more;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Applies the launch to the records and the next run; false with error when a flag names nothing.
bool PrepareRun(const Launch& launch, std::string& error) {
    if (!launch.quality.empty()) {
        int level = 0;
        while (level + 1 < QualitySettings::kLevelCount && !SameLetters(QualitySettings::LevelName(level), launch.quality)) {
            ++level;
        }
        Common::Stores::Storage::Instance().GameSettings().SetGraphicsQuality(static_cast<Common::Stores::Impls::Quality>(level));
    }
    if (launch.mode.empty() && launch.car == 0) return true;
    GameScene::Data::GameType type = GameScene::Data::GameType::OneWay;
    Content::GameLaunch::ParseMode(launch.mode, type);
    return Content::GameLaunch::Apply(type, launch.car, error);
}

std::string ReadScript(const std::string& path, bool& ok) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    ok = static_cast<bool>(file);
    return text.str();
}

}

// The page's korvan.console(text): more console lines for a page started with ?console.
extern "C" EMSCRIPTEN_KEEPALIVE int korvan_console(const char* text) {
    if (!game || !game->runner) return 0;
    game->runner->Add(text);
    return 1;
}

int main(int argc, char** argv) {
    CLI::App cli{"Korvan in the browser"};
    Launch launch;
    cli.add_flag("--headless", launch.headless, "Run without drawing, as fast as possible");
    cli.add_option("--frames", launch.frames, "Run this many frames, then stop")->check(CLI::Range(0, 2147483647));
    // Below 3 a frame would be longer than the clock lets one frame be.
    cli.add_option("--fps", launch.fps, "Frame rate of a headless or scripted run, 3 to 10000")->check(CLI::Range(3, 10000));
    cli.add_option("--seed", launch.seed, "Seed of the shared random generator");
    cli.add_option("--log-level", launch.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    auto* script = cli.add_option("--script", launch.script, "Run this console script (- reads standard input)");
    cli.add_flag("--console", launch.console, "Take console lines from the page (korvan.console)");
    cli.add_option("--quality", launch.quality, "Graphics quality low, middle or high")
        ->check(CLI::IsMember({"low", "middle", "high"}));
    cli.add_option("--date", launch.date, "Today's date for this run, YYYY-MM-DD")->check([](const std::string& text) {
        Date date;
        return Calendar::ParseIsoDate(text, date) ? std::string() : std::string("expected a date YYYY-MM-DD");
    });
    cli.add_option("--mode", launch.mode, "Start a run of this game type")->check(CLI::IsMember(Content::GameLaunch::ModeNames()));
    cli.add_option("--car", launch.car, "Catalogue id of the player's car")->check(CLI::Range(1, 2147483647));
    cli.add_option("--seconds", launch.seconds, "Headless: play S seconds of game time, then print a JSON summary")
        ->check(CLI::Range(0.0, 1.0e7))->excludes(script);
    cli.add_flag("--autopilot", launch.autopilot, "Let the bot drive");
    cli.add_option("--pixel-ratio", launch.pixelRatio, "Highest canvas pixels per CSS pixel")->check(CLI::Range(0.5, 4.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "korvan: %s\n", e.what());
        return 2;
    }
    if (launch.seconds >= 0 && !launch.headless) {
        std::fprintf(stderr, "korvan: --seconds needs --headless\n");
        return 2;
    }
    // A headless run in the browser must end: it holds the page until it does.
    if (launch.headless && launch.seconds < 0 && launch.script.empty() && launch.frames < 0) {
        std::fprintf(stderr, "korvan: --headless needs --seconds, --script or --frames\n");
        return 2;
    }

    Log::Level level = Log::Level::Info;
    Log::ParseLevel(launch.logLevel, level);
    Log::SetLevel(level);
    if (!launch.date.empty()) {
        Date today;
        Calendar::ParseIsoDate(launch.date, today);
        Calendar::SetToday(today);
    }
    Paths::SetDataDir(kDataDir);
    Paths::SetAssetsDir(kAssetsDir);
    Files::SetWrittenHook(&PersistRecords);
    launch.seedGiven = cli.count("--seed") > 0;
    if (!launch.seedGiven) launch.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    Random::Seed(launch.seed);
    Log::Info("korvan {} in the browser, seed {}", KORVAN_VERSION, launch.seed);

    Common::Stores::PlayerCars catalogue;
    std::string error;
    if (!Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) {
        Log::Error("{}", error);
        return 1;
    }
    Paths::EnsureDataDir();

    game = new Game();
    ApplicationOptions options;
    options.fps = launch.fps;
    if (!launch.headless) {
        WindowOptions windowOptions;
        if (!launch.script.empty() || launch.console) windowOptions.fixedFrameSeconds = 1.0f / static_cast<float>(launch.fps);
        WebCanvas::SetMaxPixelRatio(launch.pixelRatio);
        options.backend = WindowBackend::Create(windowOptions, error);
        if (!options.backend) {
            std::fprintf(stderr, "korvan: no WebGL 2 for the game: %s\n", error.c_str());
            return 1;
        }
        std::string soundName;
        game->sound = AudioDevice::OpenForGame(soundName);
        Log::Info("{}; {}", options.backend->GraphicsName(), soundName);
    }
    // A person at the page gets links opened (a new tab); scripted runs only record them.
    Links::SetOpensLinks(!launch.headless && launch.script.empty() && !launch.console);
    Content::GameLaunch::autopilot = launch.autopilot;
    game->app = std::make_unique<Application>(std::move(options));
    Application& app = *game->app;
    GameScene::GameActions::Get();  // the game's keys, before the first frame polls them
    Content::RegisterScenes(app.Scenes());
    Content::BuildCarTemplates(catalogue);
    // Whether the player has any settings yet, seen before the records are made.
    const bool settingsStored = Files::Exists(Paths::DataDir() / Common::Stores::Impls::GameSettings::kFileName);
    Common::Stores::Storage::Instance();
    if (!PrepareRun(launch, error)) {
        std::fprintf(stderr, "korvan: %s\n", error.c_str());
        return 2;
    }
    // A first visit finds the quality this device holds, as a first launch on the desktop does.
    if (!launch.headless && launch.script.empty() && !launch.console && launch.quality.empty() && !settingsStored) {
        SceneObject& probe = CreateObject("FirstLaunchQuality");
        probe.AddComponent<Common::FirstLaunchQuality>().software = app.Backend().SoftwareRenderer();
        DontDestroyOnLoad(probe);
    }
    // Every start goes through the loading scene: straight into a run, or on to the menu.
    if (!launch.mode.empty() || launch.car != 0) {
        Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
    } else {
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Loading));
    }
    app.Scenes().EndFrame();

    if (!launch.script.empty() || launch.console) {
        game->console = std::make_unique<AutomationConsole>(app, std::cout);
        Console::RegisterConsole(*game->console);
    }
    if (launch.headless) {
        // Nothing is drawn, so nothing waits for the browser: the run goes to its end here.
        int code = 0;
        if (launch.seconds >= 0) {
            const std::atomic<bool> never{false};
            std::cout << Console::RunSummary::Play(app, launch.seconds, never) << std::endl;
        } else if (!launch.script.empty()) {
            if (launch.script == "-") {
                code = game->console->Run(std::cin, std::cerr);
            } else {
                std::ifstream file(launch.script);
                code = file ? game->console->Run(file, std::cerr) : 2;
                if (!file) std::cerr << R"({"error":"cannot read the script file","line":0})" << std::endl;
            }
        } else {
            for (int frame = 0; launch.frames < 0 || frame < launch.frames; ++frame) app.RunFrame();
        }
        std::cout.flush();
        return code;
    }
    if (game->console) {
        game->runner = std::make_unique<Web::WebScriptRunner>(app, *game->console, std::cerr);
        if (!launch.script.empty()) {
            bool ok = false;
            const std::string text = ReadScript(launch.script, ok);
            if (!ok) {
                std::cerr << R"({"error":"cannot read the script file","line":0})" << std::endl;
                ReportScriptEnd(2);
                return 2;
            }
            game->runner->Add(text);
        }
    }
    game->frames = launch.frames;
    WebMainLoop::Run(&PageFrame, nullptr);
    return 0;
}
