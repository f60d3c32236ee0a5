#include "game/frame/GameActions.h"

#include "engine/app/DeviceActions.h"
#include "engine/app/DeviceInput.h"

namespace Korvan::GameScene {

using Engine::DeviceActions;
using Engine::Key;
using Engine::PadAxis;
using Engine::PadButton;

const GameActions& GameActions::Get() {
    static const GameActions actions = [] {
        constexpr float trigger = Engine::DeviceInput::kTriggerThreshold;
        GameActions registered{};
        // Pad A is also the panels' Submit: on the road nothing takes Submit, so there it only
        // drives nitro.
        registered.nitro = DeviceActions::Register(
            "Nitro", {{Key::Space}, {PadButton::A}, {{PadAxis::TriggerLeft, trigger}, {PadAxis::TriggerRight, trigger}}},
            kNitroButton);
        // Esc is also the panels' Cancel and B too: on the road no panel takes Cancel.
        registered.horn = DeviceActions::Register("Horn", {{Key::H}, {PadButton::B}, {}}, kHornButton);
        registered.pause =
            DeviceActions::Register("Pause", {{Key::Escape, Key::P}, {PadButton::Start}, {}}, kPauseButton);
        registered.frameCounter = DeviceActions::Register("FrameCounter", {{Key::F3}, {}, {}});
        return registered;
    }();
    return actions;
}

}
