/*
 * Drives the UI through text scripts and checks what the widgets, the screen and the error output
 * show afterwards. The fixture registers the UI commands on a console, builds three buttons on a
 * canvas and counts or logs their signals. Run feeds a script to the console and returns its exit
 * code, 0 for success and 2 for a refused command; Error then reads the message of the latest run.
 * Held pointers last from one Run to the next, so a test has to release them.
 */
#include "UiPrelude.h"

#include "engine/app/AutomationConsole.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCommands.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace Korvan::Engine::Testing {

class UiCommandsTest : public UiTest {
protected:
    UiCommandsTest() {
        UiCommands::Register(console);
        Canvas& hud = MakeCanvas("Hud");
        pause = &MakeButton(hud.GetSceneObject(), "PauseButton", {0, 0}, {100, 100});
        horn = &MakeButton(hud.GetSceneObject(), "HornButton", {1, 1}, {100, 100});
        // Nitro's right edge is 120 in from the screen's, so at 1280x720 it spans x 1060 to 1160
        // and leaves a gap of 20 to the horn, which starts at 1180.
        nitro = &MakeButton(hud.GetSceneObject(), "NitroButton", {1, 1}, {100, 100}, {-120, 0});
        pause->onClick.Connect([this] { ++pauses; });
        horn->onPointerDown.Connect([this] { log += "horn down;"; });
        horn->onPointerUp.Connect([this] { log += "horn up;"; });
        nitro->onPointerDown.Connect([this] { log += "nitro down;"; });
        nitro->onPointerUp.Connect([this] { log += "nitro up;"; });
    }

    // The exit code; the error line lands in err.
    int Run(const std::string& script) {
        std::istringstream in(script);
        // Emptied first, so that Error cannot report a failure from an earlier run.
        err.str("");
        return console.Run(in, err);
    }
    std::string Error() const {
        const std::string line = err.str();
        return line.empty() ? "" : nlohmann::json::parse(line)["error"].get<std::string>();
    }

    // Declared before console, whose constructor takes out; members are built in this order and
    // destroyed in reverse.
    std::ostringstream out, err;
    AutomationConsole console{app, out};
    Button* pause = nullptr;
    Button* horn = nullptr;
    Button* nitro = nullptr;
    int pauses = 0;
    std::string log;
};

TEST_F(UiCommandsTest, ClickDownAndUpPressWidgetsAsAFingerWould) {
    ASSERT_EQ(Run("click PauseButton\nclick Hud/PauseButton\n"), 0) << err.str();
    EXPECT_EQ(pauses, 2);

    // Horn and nitro held at once, released in the other order.
    ASSERT_EQ(Run("down HornButton\ndown NitroButton\nframes 3\nup HornButton\nup NitroButton\n"), 0) << err.str();
    EXPECT_EQ(log, "horn down;nitro down;horn up;nitro up;");
    // Two pointers are checked because two widgets were held at once; neither may stay down after
    // the releases.
    EXPECT_FALSE(EventSystem::Current().IsDown(0));
    EXPECT_FALSE(EventSystem::Current().IsDown(1));
}

TEST_F(UiCommandsTest, ScreenResizesWhatTheCanvasesScaleToAndClicksFollow) {
    ASSERT_EQ(Run("screen 2560 1080\nclick HornButton\n"), 0) << err.str();
    EXPECT_EQ(Screen::Width(), 2560);
    EXPECT_EQ(log, "horn down;horn up;");
    const Rect horn = this->horn->GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(horn.x + horn.width, 2560.0f, 1e-2f);  // still in its corner
    // A zero, a missing number, text that is no number and too large a width all fail with 2 and
    // must leave the earlier 2560 in place.
    for (const char* bad : {"screen 0 720", "screen 1280", "screen 1280 x", "screen 99999 720"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(bad), 2);
    }
    EXPECT_EQ(Screen::Width(), 2560);
}

TEST_F(UiCommandsTest, ClickPressesAWidgetWhereItIsDrawnOnATurnedParent) {
    // A half turn about the wheel's centre carries its segment from the right side to the left.
    Canvas& menu = MakeCanvas("Menu");
    RectTransform& wheel = MakeRect(menu.GetSceneObject(), "Wheel", {.5f, .5f}, {400, 400});
    wheel.GetTransform().SetLocalEulerAngles({0, 0, 180});
    // Unturned, the segment's centre would be at (790, 360); the half turn about (640, 360) moves
    // it to (490, 360), where the click has to land.
    Button& segment = MakeButton(wheel.GetSceneObject(), "Segment", {1, .5f}, {100, 100});
    int clicks = 0;
    segment.onClick.Connect([&] { ++clicks; });
    ASSERT_EQ(Run("click Menu/Wheel/Segment\n"), 0) << err.str();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiCommandsTest, AWidgetThatCannotTakeThePointerIsTheScriptsError) {
    SceneObject& label = MakeRect(pause->GetSceneObject(), "Label", {.5f, .5f}, {20, 20}).GetSceneObject();
    label.AddComponent<Text>();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* script;
        const char* wantError;
    };
    const Case cases[] = {
        {"inactive", [&] { pause->GetSceneObject().SetActive(false); }, "click PauseButton", "'PauseButton' is inactive"},
        {"not interactable", [&] { pause->interactable = false; }, "click PauseButton", "'PauseButton' is not interactable"},
        {"under a group that is not interactable",
         [&] { pause->GetSceneObject().AddComponent<CanvasGroup>().interactable = false; }, "down PauseButton",
         "'PauseButton' is not interactable"},
        {"a label is no widget", [] {}, "click Label", "'Label' is not a widget that takes the pointer"},
        {"up without a down", [] {}, "up HornButton", "'HornButton' is not held down"},
        {"down twice", [] {}, "down HornButton\ndown HornButton", "'HornButton' is held down already"},
        {"covered by a panel", [&] {
             // The cover shares the button's parent, is created after it and spans (0, 0) to (300,
             // 300), so it takes in the button's centre at (50, 50).
             RectTransform& cover = MakeRect(pause->GetSceneObject().GetTransform().Parent()->GetSceneObject(), "Cover", {0, 0}, {300, 300});
             cover.GetSceneObject().AddComponent<Image>();
         },
         "click PauseButton", "'PauseButton' is covered at (50, 50) by 'Hud/Cover'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_EQ(Run(c.script), 2);
        // rfind from position 0 matches only at the start, so the message may go on after the
        // wanted text.
        EXPECT_EQ(Error().rfind(c.wantError, 0), 0u) << Error();
        // Put the scene back.
        pause->GetSceneObject().SetActive(true);
        pause->interactable = true;
        if (auto* group = pause->GetSceneObject().GetComponent<CanvasGroup>()) group->SetEnabled(false);
        for (SceneObject* cover : app.Scenes().FindObjects("Cover")) cover->SetActive(false);
        // Releases the horn, which the "down twice" case leaves held by its first down. In the
        // other cases nothing is held and this run fails, so its result is ignored.
        Run("up HornButton");
    }
    EXPECT_EQ(pauses, 0);
}

}
