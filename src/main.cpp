#include "common/SceneIndexes.h"
#include "common/FirstLaunchQuality.h"
#include "common/SceneLoader.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/CarSettings.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "console/ConsoleCommands.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "console/RunDigester.h"
#include "console/RunSummary.h"
#include "console/SavedFiles.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputReplayer.h"
#include "engine/app/ReplayReader.h"
#include "engine/app/ReplayWriter.h"
#include "engine/app/WindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Calendar.h"
#include "engine/core/ContentHash.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Links.h"
#include "engine/services/Localization.h"
#include "engine/ui/Screen.h"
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
using Korvan::Engine::Replay;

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
    std::string record;    // "": no recording
    std::string replay;    // "": not a replay
    bool window = false;   // a replay in a window
    // Found at the start; a recording keeps them and its replay takes them back.
    std::string wantedLanguage;  // the language asked for, or the system's
    std::string culture;         // the date culture's name
    bool probeQuality = false;   // a first launch in a window times the graphics quality
    bool softwareRenderer = false;
};

// What a replay is played with: the recording, and the data directory of its own it starts
// from, made empty for it and removed afterwards.
struct ReplaySource {
    Replay replay;
    std::filesystem::path dataDir;
    ~ReplaySource() {
        std::error_code error;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, error);
    }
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
    cli.add_option("--record", launch.record, "Write a replay of this run into FILE: its start, every input, and the state hash every 60 frames");
    auto* replay = cli.add_option("--replay", launch.replay,
                                  "Play the replay FILE headless, checking its hashes: exit 0 when it matches, 3 at the first "
                                  "difference, 2 for a file that is not a replay this game can play");
    for (const char* flag : {"--record", "--seed", "--fps", "--mode", "--car", "--autopilot", "--script", "--seconds", "--frames",
                             "--quality", "--lang", "--date", "--data-dir", "--screenshot", "--headless"}) {
        replay->excludes(cli.get_option(flag));
    }
    cli.add_flag("--window", launch.window, "With --replay: play it in a window, at the recorded pace")->needs(replay);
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

// The launch as a replay's header names it.
constexpr const char* kSettingMode = "mode";
constexpr const char* kSettingCar = "car";
constexpr const char* kSettingSelectedCar = "selectedCar";
constexpr const char* kSettingAutopilot = "autopilot";
constexpr const char* kSettingLanguage = "language";
constexpr const char* kSettingCulture = "culture";
constexpr const char* kSettingQuality = "quality";
constexpr const char* kSettingDateFixed = "dateFixed";
constexpr const char* kSettingConsole = "console";
constexpr const char* kSettingProbeQuality = "probeQuality";
constexpr const char* kSettingSoftware = "softwareRenderer";
constexpr const char* kSettingDrawn = "drawn";

std::string SettingOf(const ReplayHeader& header, const char* name) {
    const std::string* value = header.Setting(name);
    return value ? *value : std::string();
}

// A replay's file, read and checked, and the launch it recorded; exit 2 with one line for a file
// this game cannot play.
Stop LoadReplay(Launch& launch, ReplaySource& source) {
    std::string error;
    if (!launch.assetsDir.empty()) Paths::SetAssetsDir(launch.assetsDir);
    if (!ReplayReader::ReadFile(launch.replay, source.replay, error) ||
        !ReplayReader::Fits(source.replay, KORVAN_VERSION, ContentHash::Of(Paths::AssetsDir()), Console::RunDigester::kParts,
                            error)) {
        std::fprintf(stderr, "korvan: --replay %s: %s\n", launch.replay.c_str(), error.c_str());
        return 2;
    }
    const ReplayHeader& header = source.replay.header;
    launch.seed = header.seed;
    launch.seedGiven = true;
    launch.fps = header.fps;
    launch.mode = SettingOf(header, kSettingMode);
    launch.car = std::atoi(SettingOf(header, kSettingCar).c_str());
    launch.autopilot = SettingOf(header, kSettingAutopilot) == "1";
    launch.quality = SettingOf(header, kSettingQuality);
    launch.wantedLanguage = SettingOf(header, kSettingLanguage);
    launch.culture = SettingOf(header, kSettingCulture);
    launch.probeQuality = SettingOf(header, kSettingProbeQuality) == "1";
    launch.softwareRenderer = SettingOf(header, kSettingSoftware) == "1";
    launch.headless = !launch.window;
    Date start;
    Calendar::ParseIsoDate(header.startDate, start);
    if (SettingOf(header, kSettingDateFixed) == "1") {
        Calendar::SetToday(start);
    } else {
        Calendar::HoldSystemDate(start);
    }
    Calendar::SetCulture(DateCulture::Named(launch.culture));
    // The header is outside input: a language becomes part of a file's path.
    GameScene::Data::GameType type{};
    const bool letters = std::all_of(launch.wantedLanguage.begin(), launch.wantedLanguage.end(),
                                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    const bool quality = launch.quality.empty() || SameLetters(launch.quality, "low") || SameLetters(launch.quality, "middle") ||
                         SameLetters(launch.quality, "high");
    if ((!launch.mode.empty() && !Content::GameLaunch::ParseMode(launch.mode, type)) || launch.car < 0 || !letters || !quality) {
        std::fprintf(stderr, "korvan: --replay %s: its game type, car, language or quality is not one this game has\n",
                     launch.replay.c_str());
        return 2;
    }
    // A data directory of its own, with the saves the run started from.
    std::error_code noTemp;
    std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
    if (noTemp) temp = "/tmp";
    std::string dirTemplate = (temp / "korvan-replay-XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::fprintf(stderr, "korvan: --replay: no temporary data directory: %s\n", std::strerror(errno));
        return 1;
    }
    source.dataDir = dirTemplate;
    if (!Console::SavedFiles::Write(source.dataDir, header.files, error)) {
        std::fprintf(stderr, "korvan: --replay %s: %s\n", launch.replay.c_str(), error.c_str());
        return 2;
    }
    launch.dataDir = source.dataDir.string();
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
    if (!launch.replay.empty()) {
        Localization::SetPreferredLanguage(launch.wantedLanguage);
    } else {
        launch.wantedLanguage =
            launch.language.empty() ? Localization::SystemLanguage() : Localization::LanguageOfLocale(launch.language);
        if (launch.wantedLanguage.empty()) launch.wantedLanguage = Localization::kFallbackLanguage;
        launch.culture = Calendar::Culture().name;
    }
    // A recording reads the system clock's day once a frame; the start's is held until then.
    if (!launch.record.empty()) Calendar::HoldSystemDate(Calendar::SystemToday());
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
    // A replay in a window is watched: its input is the recording's, paced as it was recorded.
    windowOptions.deviceInput = launch.replay.empty();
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
void BuildGame(Application& app, const Common::Stores::PlayerCars& catalogue, Launch& launch) {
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
    // run steps fixed frames, so that its pictures repeat, and keeps the quality it has. A replay
    // does as its recording did.
    if (launch.replay.empty()) {
        launch.probeQuality =
            !launch.headless && launch.script.empty() && launch.screenshot.empty() && launch.quality.empty() && !settingsStored;
        launch.softwareRenderer = app.Backend().SoftwareRenderer();
    }
    if (launch.probeQuality) {
        SceneObject& probe = CreateObject("FirstLaunchQuality");
        probe.AddComponent<Common::FirstLaunchQuality>().software = launch.softwareRenderer;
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

// The recording's file, opened before the game starts so that a place it cannot be written stops
// the launch at once. Its buffer takes the per-frame writes.
Stop OpenRecording(const Launch& launch, std::ofstream& file, std::vector<char>& buffer) {
    if (launch.record.empty()) return std::nullopt;
    buffer.resize(1 << 16);
    file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.open(launch.record, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        std::fprintf(stderr, "korvan: --record %s: cannot write it: %s (see --help)\n", launch.record.c_str(), std::strerror(errno));
        return 2;
    }
    return std::nullopt;
}

ReplayHeader RecordingHeader(const Launch& launch, const Date& start, Console::SavedFiles::Files files) {
    ReplayHeader header;
    header.gameVersion = KORVAN_VERSION;
    header.seed = launch.seed;
    header.fps = launch.fps;
    header.contentHash = ContentHash::Of(Paths::AssetsDir());
    header.startDate = start.ToIsoText();
    const int selected = Common::Stores::Storage::Instance().CarSettings().CarId();
    header.settings = {{kSettingMode, launch.mode},
                       {kSettingCar, std::to_string(launch.car)},
                       {kSettingSelectedCar, std::to_string(selected)},
                       {kSettingAutopilot, launch.autopilot ? "1" : "0"},
                       {kSettingLanguage, launch.wantedLanguage},
                       {kSettingCulture, launch.culture},
                       {kSettingQuality, launch.quality},
                       {kSettingDateFixed, launch.date.empty() ? "0" : "1"},
                       {kSettingConsole, launch.script.empty() ? "0" : "1"},
                       {kSettingProbeQuality, launch.probeQuality ? "1" : "0"},
                       {kSettingSoftware, launch.softwareRenderer ? "1" : "0"},
                       {kSettingDrawn, Screen::IsDrawn() ? "1" : "0"}};
    header.files = std::move(files);
    return header;
}

// --replay: the recorded steps, the hashes compared; the summary line and 0 when all match, one
// line and 3 at the first difference.
int PlayReplay(Application& app, const Launch& launch, const Replay& replay) {
    Console::RunDigester digester(app);
    std::ostream nowhere(nullptr);  // what the recorded lines print was seen when they were recorded
    std::unique_ptr<AutomationConsole> console;
    if (SettingOf(replay.header, kSettingConsole) == "1") {
        console = std::make_unique<AutomationConsole>(app, nowhere);
        Console::RegisterConsole(*console);
    }
    InputReplayer replayer(app, replay, digester, console.get());
    Console::RunSummary::Tally tally;
    const InputReplayer::Outcome outcome = replayer.Play(interrupted, [&tally] { tally.Observe(); });
    switch (outcome.kind) {
        case InputReplayer::Outcome::Kind::Matched: std::cout << tally.Line(app) << std::endl; return 0;
        case InputReplayer::Outcome::Kind::Differs:
            std::fprintf(stderr, "korvan: --replay %s: differs from the recording at frame %lld: %s\n", launch.replay.c_str(),
                         static_cast<long long>(outcome.frame), outcome.what.c_str());
            return 3;
        case InputReplayer::Outcome::Kind::Stopped: break;
    }
    std::fprintf(stderr, "korvan: --replay %s: stopped by signal %d at frame %lld\n", launch.replay.c_str(), caughtSignal.load(),
                 static_cast<long long>(outcome.frame));
    return 128 + caughtSignal.load();
}

// The script, the summary run or the frames; the exit code.
int PlayRun(Application& app, const Launch& launch, InputRecorder* recorder) {
    if (!launch.script.empty()) {
        AutomationConsole console(app, std::cout);
        console.StopOnSignal(caughtSignal);
        Console::RegisterConsole(console);
        if (recorder) recorder->Listen(console);
        const int code = RunScript(console, launch.script);
        if (recorder) recorder->Finish();
        return code;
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

int Play(Application& app, const Launch& launch, std::ofstream& recording, const Date& start, Console::SavedFiles::Files saves) {
    if (launch.record.empty()) return PlayRun(app, launch, nullptr);
    Console::RunDigester digester(app);
    ReplayWriter writer(recording);
    InputRecorder recorder(app, writer, digester, RecordingHeader(launch, start, std::move(saves)), start);
    int code = PlayRun(app, launch, &recorder);
    recorder.Finish();
    recording.close();
    if (!recording) {
        std::fprintf(stderr, "korvan: --record %s: not written in full: %s\n", launch.record.c_str(), std::strerror(errno));
        if (code == 0) code = 1;
    }
    return code;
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
    ReplaySource replay;
    if (!launch.replay.empty()) {
        if (const Stop stop = LoadReplay(launch, replay)) return *stop;
    }
    if (const Stop stop = ApplyProcessSettings(launch)) return *stop;
    const Date start = Calendar::Today();
    Common::Stores::PlayerCars catalogue;
    if (const Stop stop = LoadCatalogue(catalogue)) return *stop;
    if (const Stop stop = OpenDataDir(launch)) return *stop;
    std::ofstream recording;
    std::vector<char> recordingBuffer;
    if (const Stop stop = OpenRecording(launch, recording, recordingBuffer)) return *stop;
    // The saves as the run finds them, before anything loads or repairs them.
    Console::SavedFiles::Files saves = launch.record.empty() ? Console::SavedFiles::Files{} : Console::SavedFiles::Read(Paths::DataDir());

    std::unique_ptr<AudioDevice> sound;  // outlives the game, whose sources stop on the way out
    std::unique_ptr<IBackend> window;
    std::string soundName;
    if (const Stop stop = OpenDevices(launch, window, sound, soundName)) return *stop;
    // What only a drawn game moves (the wheels' turn) moves in a replay as it did when recorded.
    if (!launch.replay.empty()) Screen::SetDrawn(SettingOf(replay.replay.header, kSettingDrawn) == "1");
    LogStart(launch, window.get(), soundName);
    // A person at the window gets links opened; scripted and photographed runs only record them.
    Links::SetOpensLinks(!launch.headless && launch.script.empty() && launch.screenshot.empty() && launch.replay.empty());
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Content::GameLaunch::autopilot = launch.autopilot;
    ApplicationOptions options;
    options.fps = launch.fps;
    options.backend = std::move(window);
    Application app(std::move(options));
    BuildGame(app, catalogue, launch);
    if (const Stop stop = OpenFirstScene(app, launch)) return *stop;

    int code = launch.replay.empty() ? Play(app, launch, recording, start, std::move(saves)) : PlayReplay(app, launch, replay.replay);
    if (!launch.screenshot.empty() && !SaveScreenshot(app, launch.screenshot)) code = 1;
    std::cout.flush();
    return code;
}
