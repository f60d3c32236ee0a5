#pragma once
#include "common/MenuViewBase.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class CanvasGroup;
}

namespace Korvan::Common {

// The short notice that the player cannot pay: fully visible for a second of game time, then a
// linear fade to nothing, then it hides itself. With game time stopped it never starts to fade.
class NoCurrencyView final : public Engine::BehaviourOf<NoCurrencyView, MenuViewBase> {
public:
    static constexpr float kHoldSeconds = 1.0f;  // s of scaled time at full opacity

    Engine::CanvasGroup* _canvasGroup = nullptr;

    static void Fields(auto& field) { field(&Self::_canvasGroup); }
    void Awake() override;
    void OnEnable() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::Routine Fade();

    Engine::WaitForSeconds _waitForSeconds{0.0f};
};

}
