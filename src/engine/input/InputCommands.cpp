/*
 * Adds console commands that stand in for a player's hands: one deflects the on-screen joystick,
 * one writes a named axis directly, and one presses or releases an object through its pointer
 * handlers. A request that cannot be met is answered with a ConsoleError.
 */
#include "engine/input/InputCommands.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <vector>

namespace Korvan::Engine {

namespace {

// Depth first, a parent before its children; objects without a joystick add nothing.
void CollectJoysticks(const SceneObject& object, std::vector<OnScreenJoystick*>& out) {
    if (auto* joystick = object.GetComponent<OnScreenJoystick>()) out.push_back(joystick);
    for (const Transform* child : object.GetTransform().Children()) CollectJoysticks(child->GetSceneObject(), out);
}

OnScreenJoystick& TheJoystick(Application& app) {
    std::vector<OnScreenJoystick*> found;
    // Gathers them all instead of stopping at the first, so that a scene with two is refused
    // rather than one being picked by order. The search is repeated for each command, so no
    // pointer is kept across a scene change.
    for (const SceneObject* root : app.Scenes().ActiveScene().RootObjects()) CollectJoysticks(*root, found);
    if (found.empty()) throw ConsoleError("no on-screen joystick in the scene");
    if (found.size() > 1) throw ConsoleError(fmt::format("{} on-screen joysticks in the scene; expected one", found.size()));
    return *found.front();
}

}

void InputCommands::Register(AutomationConsole& console) {
    // The handler keeps a reference to the console, which must therefore outlive it.
    console.AddCommand("joystick", "joystick X Y", [&console](const ConsoleArgs& args) {
        args.Expect(2, 2, "joystick X Y");
        const float x = static_cast<float>(args.Number(0));
        const float y = static_cast<float>(args.Number(1));
        TheJoystick(console.App()).SetDeflection({x, y});
    });
    console.AddCommand("axis", "axis NAME V", [](const ConsoleArgs& args) {
        args.Expect(2, 2, "axis NAME V");
        const std::string& name = args.Text(0);
        // Tested here because SetAxis would just log the unknown name and return false, and the
        // command would seem to have worked.
        if (!Input::IsAxis(name)) {
            throw ConsoleError(fmt::format("no axis named '{}' (axes: {}, {})", name, Input::kHorizontal, Input::kVertical));
        }
        // SetAxis clamps, so a V of 3 leaves the axis at 1.
        Input::SetAxis(name, static_cast<float>(args.Number(1)));
    });
    console.AddCommand("hold", "hold PATH down|up", [&console](const ConsoleArgs& args) {
        args.Expect(2, 2, "hold PATH down|up");
        const std::string& path = args.Text(0);
        const std::string& phase = args.Text(1);
        // Past this test a phase that is not 'down' must be 'up', which the choice below relies
        // on.
        if (phase != "down" && phase != "up") throw ConsoleError("hold needs 'down' or 'up' after the path");
        SceneObject& object = console.FindObject(path);
        const int delivered = phase == "down" ? PointerEvents::Down(object) : PointerEvents::Up(object);
        // A press that reached no handler counts as a failure, so a script does not carry on as if
        // it had landed.
        if (delivered == 0) {
            throw ConsoleError(fmt::format("'{}' has no active pointer handler to press", path));
        }
    });
}

}
