#pragma once
#include "engine/core/Signal.h"
#include "engine/input/IPointerHandler.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene {

// A button that reports being held: StartPress when the pointer goes down on it, EndPress when it
// comes up. The heads-up display turns these into the horn and nitro markers.
class HoldButton final : public Engine::BehaviourOf<HoldButton>, public Engine::IPointerHandler {
public:
    // A copy has no listeners and is not held.
    static void Fields(auto& field) { field.Shown(&Self::isPressed, "isPressed"); }

    void OnPointerDown() override;
    void OnPointerUp() override;
    // Releases a held button (raises EndPress); does nothing to one that is not held.
    void ResetButton();

    Engine::Signal<> StartPress;
    Engine::Signal<> EndPress;
    bool isPressed = false;
};

}
