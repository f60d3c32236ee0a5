/*
 * Adds the pointer and screen commands to the automation console. A press is checked first: the
 * widget must be active, take the pointer, be interactable and be the one a raycast at its drawn
 * centre reaches. Only then is a free finger put down through the event system. No pointer number
 * is kept here: up asks the event system which pointer holds the widget. Failures are thrown as
 * ConsoleError with a message for the script.
 */
#include "engine/ui/UiCommands.h"

#include "engine/app/AutomationConsole.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <fmt/format.h>

namespace Korvan::Engine {

namespace {

// Built from the object upward, each parent's name put in front, so the result reads from the root
// down, as in Menu/Panel/Play.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        path = up->GetSceneObject().Name() + "/" + path;
    }
    return path;
}

// Where its centre is drawn, turns above it included.
glm::vec2 CentreOf(const SceneObject& widget) {
    const RectTransform& rect = *widget.GetComponent<RectTransform>();
    return rect.ToScreen(rect.ScreenRect().Center());
}

// The widget at path, ready to take a pointer at its centre; anything else is the script's error.
SceneObject& Pressable(AutomationConsole& console, const std::string& path) {
    SceneObject& widget = console.FindObject(path);
    if (!widget.ActiveInHierarchy()) throw ConsoleError(fmt::format("'{}' is inactive", path));
    // The RectTransform must be known to exist before CentreOf, which dereferences it unchecked.
    if (!EventSystem::HasHandler(widget) || !widget.GetComponent<RectTransform>()) {
        throw ConsoleError(fmt::format("'{}' is not a widget that takes the pointer", path));
    }
    if (!EventSystem::Interactable(widget)) throw ConsoleError(fmt::format("'{}' is not interactable", path));
    const glm::vec2 at = CentreOf(widget);
    const EventSystem::Hit hit = EventSystem::Current().Raycast(at);
    // Compares the handler, not the object hit, so a ray that lands on a label still counts when
    // the handler it leads to is this widget.
    if (hit.handler != &widget) {
        throw ConsoleError(fmt::format("'{}' is covered at ({}, {}) by '{}'", path, at.x, at.y,
                                       hit.object ? PathOf(*hit.object) : std::string("nothing: it is off its canvas")));
    }
    return widget;
}

// The console presses as a finger does, so a thumb control not yet shown takes it too.
int FreePointer() {
    // A negative number means no finger is free.
    const int pointer = EventSystem::Current().FreeFinger();
    if (pointer < 0) throw ConsoleError("every pointer is down already");
    return pointer;
}

}

void UiCommands::Register(AutomationConsole& console) {
    console.AddCommand("screen", "screen W H", [](const ConsoleArgs& args) {
        args.Expect(2, 2, "screen W H");
        const long long width = args.Integer(0), height = args.Integer(1);
        // Checked while still long long, so a huge number is refused here and the casts to int
        // below cannot cut it short.
        if (width < 1 || height < 1 || width > 16384 || height > 16384) {
            throw ConsoleError("screen needs a width and a height of 1 to 16384 pixels");
        }
        Screen::SetSize(static_cast<int>(width), static_cast<int>(height));
    });
    // The command holds console by reference and looks the path up at each call, so console must
    // outlive its commands.
    console.AddCommand("click", "click PATH", [&console](const ConsoleArgs& args) {
        args.Expect(1, 1, "click PATH");
        SceneObject& widget = Pressable(console, args.Text(0));
        const glm::vec2 at = CentreOf(widget);
        const int pointer = FreePointer();
        EventSystem::Current().PointerDown(pointer, at);
        // Released at the very point of the press, worked out once beforehand, so a widget that
        // moves on the down does not shift the release.
        EventSystem::Current().PointerUp(pointer, at);
    });
    console.AddCommand("down", "down PATH", [&console](const ConsoleArgs& args) {
        args.Expect(1, 1, "down PATH");
        SceneObject& widget = Pressable(console, args.Text(0));
        // One widget is held by one console pointer at a time, so that a later up has a single
        // pointer to find.
        if (EventSystem::Current().PointerHolding(widget) >= 0) {
            throw ConsoleError(fmt::format("'{}' is held down already", args.Text(0)));
        }
        EventSystem::Current().PointerDown(FreePointer(), CentreOf(widget));
    });
    console.AddCommand("up", "up PATH", [&console](const ConsoleArgs& args) {
        args.Expect(1, 1, "up PATH");
        // Not passed through Pressable: a widget that has been covered or made not interactable
        // since the down can still be released.
        SceneObject& widget = console.FindObject(args.Text(0));
        // With no event system nothing can be held, and the script gets the same error as for a
        // widget that is not pressed.
        const int pointer = EventSystem::Exists() ? EventSystem::Current().PointerHolding(widget) : -1;
        if (pointer < 0) throw ConsoleError(fmt::format("'{}' is not held down", args.Text(0)));
        EventSystem::Current().PointerUp(pointer, CentreOf(widget));
    });
}

}
