// libFuzzer target: the automation console's script reader and every command's arguments. Each
// input runs as a --script file would, with the game's whole command table, over a small scene
// (a canvas with a button and a label, a joystick, an inactive panel) rather than a whole game.
// Frames run as asked until a budget, which stops the script the way a signal does. Whatever the
// bytes: the run ends 0, 2 or stopped; a run that stopped or failed prints exactly one error line,
// JSON with a message and a line of the script; every command prints at most one line, each JSON;
// the axes stay within -1..1 and an ad's duration is a number of seconds.
#include "console/ConsoleCommands.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdsClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace Korvan::Engine;

#define CHECK(condition) \
    if (!(condition)) std::abort()

namespace {

constexpr int kFrameBudget = 40;
constexpr int kBudgetSignal = 14;  // as SIGALRM would

std::atomic<int> stop{0};
int framesRun = 0;

// Ends the script's frames at the budget, through the console's own stop.
class FrameBudget final : public BehaviourOf<FrameBudget> {
public:
    static void Fields(auto&) {}
    void Update() override {
        if (++framesRun >= kFrameBudget) stop = kBudgetSignal;
    }
};

RectTransform& Rect(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
    RectTransform& rect = CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
    rect.Place(anchor, size, {0, 0});
    return rect;
}

struct Game {
    Game() {
        app.Scenes().Register(1, "Fuzz", [](Scene&) {
            CreateObject("Budget").AddComponent<FrameBudget>();
            SceneObject& hud = CreateObject("Hud");
            hud.AddComponent<Canvas>();
            Rect(hud, "PauseButton", {0, 0}, {100, 100}).GetSceneObject().AddComponent<Button>();
            Rect(hud, "HornButton", {1, 1}, {100, 100}).GetSceneObject().AddComponent<Button>();
            Rect(hud, "Label", {.5f, .5f}, {200, 50}).GetSceneObject().AddComponent<Text>().SetText("LABEL");
            SceneObject& panel = Rect(hud, "Panel", {.5f, .5f}, {400, 400}).GetSceneObject();
            Rect(panel, "Close", {1, 1}, {50, 50}).GetSceneObject().AddComponent<Button>();
            panel.SetActive(false);
            CreateObject("JoystickView").AddComponent<OnScreenJoystick>();
        });
        app.Scenes().LoadScene(1);
        app.RunFrame();
        Korvan::Console::RegisterConsole(console);
        console.StopOnSignal(stop);
    }
    Application app;
    std::ostringstream out;
    AutomationConsole console{app, out};
};

Game* game = nullptr;

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Off);
    // `prefs` and `hash` read the stores: a directory of this process's own, empty.
    static const auto dir = std::filesystem::temp_directory_path() / ("korvan-console-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Paths::SetDataDir(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    game = new Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // Each input starts from the same place, as far as a script can move it.
    stop = 0;
    framesRun = 0;
    Calendar::SetToday({2024, 5, 1});
    Screen::Reset();
    Input::Reset();
    game->out.str("");

    std::istringstream in(script);
    std::ostringstream err;
    const int code = game->console.Run(in, err);
    CHECK(code == 0 || code == 2 || code == 128 + kBudgetSignal);
    CHECK(framesRun <= kFrameBudget);

    const std::string error = err.str();
    if (code == 0) {
        CHECK(error.empty());
    } else {
        CHECK(!error.empty() && error.back() == '\n' && error.find('\n') == error.size() - 1);
        const auto line = nlohmann::json::parse(error, nullptr, false);
        CHECK(line.is_object() && line.size() == 2);
        CHECK(line.contains("error") && line["error"].is_string() && !line["error"].get<std::string>().empty());
        CHECK(line.contains("line") && line["line"].is_number_integer());
        const auto number = line["line"].get<std::int64_t>();
        CHECK(number >= 1 && static_cast<std::size_t>(number) <= LineCount(script));
    }

    std::istringstream printed(game->out.str());
    std::size_t printedLines = 0;
    for (std::string text; std::getline(printed, text); ++printedLines) {
        CHECK(!nlohmann::json::parse(text, nullptr, false).is_discarded());
    }
    CHECK(printedLines <= LineCount(script));

    if (AdsClient::Exists()) CHECK(std::isfinite(AdsClient::Instance().Settings().durationSeconds));
    for (const std::string_view axis : {Input::kHorizontal, Input::kVertical}) {
        const float value = Input::GetAxis(axis);
        CHECK(std::isfinite(value) && value >= -1.0f && value <= 1.0f);
    }
    return 0;
}
