/*
 * Checks the console commands that stand in for touch input: setting an on-screen joystick,
 * setting an axis and pressing or releasing a button. The fixture builds a small scene, registers
 * the commands on a console and feeds it scripts as text. Tests then read the result from the
 * widgets, the input axes, the exit code and the error text.
 */
#include "engine/input/InputCommands.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Korvan::Engine {
namespace {

// Records pointer calls in order, so a test can tell a press followed by a release from other
// sequences.
class Button final : public BehaviourOf<Button>, public IPointerHandler {
public:
    void OnPointerDown() override { presses.push_back("down"); }
    void OnPointerUp() override { presses.push_back("up"); }
    static void Fields(auto&) {}
    std::vector<std::string> presses;
};

class InputCommandsTest : public ::testing::Test {
protected:
    InputCommandsTest() {
        app.Scenes().Register(2, "Game", [this](Scene&) {
            joystick = &CreateObject("JoystickView").AddComponent<OnScreenJoystick>();
            SceneObject& hud = CreateObject("GameplayMenuView");
            button = &CreateObject("HornButton", &hud.GetTransform()).AddComponent<Button>();
            CreateObject("Label", &hud.GetTransform());
        });
        app.Scenes().LoadScene(2);
        // The widget pointers are set only when the scene's builder runs, so the scene is loaded
        // and a frame run before a test uses them.
        app.RunFrame();
        InputCommands::Register(console);
    }
    // Axis values are held statically and would otherwise carry over into the next test.
    ~InputCommandsTest() override { Input::Reset(); }

    // The exit code; the error line, if any, in `error`.
    int Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream err;
        const int code = console.Run(in, err);
        error = err.str();
        return code;
    }

    Application app;
    std::ostringstream out;
    // Built from `app` and `out`, so it must stay declared after both.
    AutomationConsole console{app, out};
    // Not owned; the widgets belong to the scene's objects.
    OnScreenJoystick* joystick = nullptr;
    Button* button = nullptr;
    std::string error;
};

TEST_F(InputCommandsTest, JoystickAxisAndHoldDriveTheWidgetsAndTheAxes) {
    // The button is addressed first by its bare name and then by a path through its parent, and
    // both must reach the same object.
    ASSERT_EQ(Run("joystick 0.5 -1\naxis Horizontal -0.25\naxis Vertical 3\nhold HornButton down\n"
                  "hold GameplayMenuView/HornButton up\n"),
              0)
        << error;
    EXPECT_EQ(joystick->Deflection(), glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "clamped like any back end's value";
    EXPECT_EQ(button->presses, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(out.str().empty()) << "input commands print nothing";

    ASSERT_EQ(Run("joystick 2 -7\n"), 0);
    // Each coordinate is limited to the range -1 to 1 on its own, so (2, -7) becomes (1, -1).
    EXPECT_EQ(joystick->Deflection(), glm::vec2(1.0f, -1.0f));
}

TEST_F(InputCommandsTest, BadUsesAreOneErrorLineEach) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"joystick 1\n", "joystick X Y"},
        {"joystick a b\n", ""},
        {"axis Jump 1\n", "no axis named 'Jump'"},
        {"axis Horizontal\n", "axis NAME V"},
        {"hold HornButton sideways\n", "'down' or 'up'"},
        {"hold Nowhere down\n", "no object"},
        {"hold Label down\n", "no active pointer handler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 2);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("\"line\":1"), std::string::npos) << error;
    }
    // A refused command must leave the widgets as they were.
    EXPECT_TRUE(button->presses.empty());
    EXPECT_EQ(joystick->Deflection(), glm::vec2(0.0f));

    button->GetSceneObject().SetActive(false);
    EXPECT_EQ(Run("hold HornButton down\n"), 2) << "a hidden button takes no press";
}

TEST_F(InputCommandsTest, JoystickNeedsExactlyOneWidgetInTheScene) {
    CreateObject("SecondJoystick").AddComponent<OnScreenJoystick>();
    // With the fixture's own joystick the scene now holds two, and the command reports the count
    // instead of picking one.
    EXPECT_EQ(Run("joystick 1 1\n"), 2);
    EXPECT_NE(error.find("2 on-screen joysticks"), std::string::npos) << error;
}

}
}
