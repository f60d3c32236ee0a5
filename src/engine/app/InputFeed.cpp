/*
 * Passes one frame's device state to the game: pointer events first, then the two axes, then the
 * buttons of the registered actions. Axes and buttons are compared with what this feed last saw
 * from the devices, not with what Input holds now, and only a difference is written. So with a
 * stick at rest, an axis the console set to 1 stays 1 until the stick moves.
 */
#include "engine/app/InputFeed.h"

#include "engine/app/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <string>

namespace Korvan::Engine {

namespace {

void DeliverPointers(const DeviceInput& devices) {
    if (devices.TouchScreen()) Input::NoteTouch();
    // Before the event system routes it: the control under the first finger shows as it takes it.
    for (const PointerInput& pointer : devices.PointerInputs()) {
        // A pointer with an id other than 0 going down counts as touch, even where the device
        // reported no touch screen.
        if (pointer.phase == PointerInput::Phase::Down && pointer.id != 0) Input::NoteTouch();
    }
    // No canvas, no event system: a scene without UI gets no system of its own made for it.
    if (devices.PointerInputs().empty() || (!EventSystem::Exists() && Canvas::Live().empty())) return;
    EventSystem& events = EventSystem::Current();
    for (const PointerInput& pointer : devices.PointerInputs()) {
        switch (pointer.phase) {
            case PointerInput::Phase::Down: events.PointerDown(pointer.id, pointer.position); break;
            case PointerInput::Phase::Move: events.PointerMove(pointer.id, pointer.position); break;
            case PointerInput::Phase::Up: events.PointerUp(pointer.id, pointer.position); break;
        }
    }
}

}

void InputFeed::Feed(const DeviceInput& devices) {
    DeliverPointers(devices);
    const float horizontal = devices.Horizontal();
    const float vertical = devices.Vertical();
    if (horizontal != horizontal_) Input::SetAxis(Input::kHorizontal, horizontal);
    if (vertical != vertical_) Input::SetAxis(Input::kVertical, vertical);
    horizontal_ = horizontal;
    vertical_ = vertical;
    const int count = DeviceActions::Count();
    for (int i = 0; i < count; ++i) {
        const auto action = static_cast<DeviceAction>(i);
        const std::string& button = DeviceActions::Get(action)->inputButton;
        // An action without an Input button has nowhere to go, and its fed_ entry stays false.
        if (button.empty()) continue;
        const bool held = devices.Held(action);
        if (held != fed_[static_cast<std::size_t>(i)]) Input::SetButton(button, held);
        // Stored even when unchanged, so a key held for ten frames sets its button once, at the
        // press, and once more at its release.
        fed_[static_cast<std::size_t>(i)] = held;
    }
}

}
