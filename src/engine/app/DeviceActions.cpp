/*
 * Keeps the table of device actions, in which an action's id is its index. The table is built with
 * the engine's own actions on first use, and Register then rebinds an entry of the same name or
 * appends a new one. Entries are not removed, so an id stays good once given, and Get looks it up
 * directly.
 */
#include "engine/app/DeviceActions.h"

#include "engine/app/DeviceInput.h"
#include "engine/input/Input.h"

#include <stdexcept>

namespace Korvan::Engine {

std::vector<DeviceActions::Entry>& DeviceActions::Entries() {
    static std::vector<Entry> entries = [] {
        constexpr float step = DeviceInput::kStickStep;
        // Sized first so that each action can be written at the index equal to its enum value,
        // whatever the order of the calls below.
        std::vector<Entry> own(static_cast<std::size_t>(DeviceAction::FirstRegistered));
        const auto set = [&](DeviceAction action, const char* name, DeviceBinding binding) {
            own[static_cast<std::size_t>(action)] = {name, std::move(binding), {}};
        };
        set(DeviceAction::Submit, "Submit", {{Key::Enter}, {PadButton::A}, {}});
        set(DeviceAction::Cancel, "Cancel", {{Key::Escape}, {PadButton::B}, {}});
        // The stick's y grows downward.
        set(DeviceAction::MoveLeft, "MoveLeft", {{Key::Left}, {PadButton::DPadLeft}, {{PadAxis::LeftX, -step}}});
        set(DeviceAction::MoveRight, "MoveRight", {{Key::Right}, {PadButton::DPadRight}, {{PadAxis::LeftX, step}}});
        set(DeviceAction::MoveUp, "MoveUp", {{Key::Up}, {PadButton::DPadUp}, {{PadAxis::LeftY, -step}}});
        set(DeviceAction::MoveDown, "MoveDown", {{Key::Down}, {PadButton::DPadDown}, {{PadAxis::LeftY, step}}});
        set(DeviceAction::Fullscreen, "Fullscreen", {{Key::F11}, {}, {}});
        set(DeviceAction::Screenshot, "Screenshot", {{Key::F12}, {}, {}});
        // Get hands out pointers into this vector. With the full capacity reserved and Register
        // stopping at kMaxActions, appending does not move the entries.
        own.reserve(kMaxActions);
        return own;
    }();
    return entries;
}

DeviceAction DeviceActions::Register(std::string_view name, DeviceBinding binding, std::string_view inputButton) {
    if (!inputButton.empty()) Input::AddButton(inputButton);
    auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The engine's own names match too: registering "Submit" again replaces its keys and
        // returns DeviceAction::Submit. The input button is replaced along with the binding, so
        // leaving it out clears the old one.
        if (entries[i].name != name) continue;
        entries[i].binding = std::move(binding);
        entries[i].inputButton = std::string(inputButton);
        return static_cast<DeviceAction>(i);
    }
    if (entries.size() >= kMaxActions) throw std::length_error("more device actions than DeviceActions::kMaxActions");
    entries.push_back({std::string(name), std::move(binding), std::string(inputButton)});
    return static_cast<DeviceAction>(entries.size() - 1);
}

int DeviceActions::Count() { return static_cast<int>(Entries().size()); }

const DeviceActions::Entry* DeviceActions::Get(DeviceAction action) {
    const auto& entries = Entries();
    const auto index = static_cast<std::size_t>(action);
    return index < entries.size() ? &entries[index] : nullptr;
}

}
