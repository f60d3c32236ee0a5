#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene {

// On each car template: which child object is the car's visible body, so that the rules can show
// and hide the body without touching its physics.
class CarView final : public Engine::BehaviourOf<CarView> {
public:
    Engine::SceneObject* car = nullptr;

    static void Fields(auto& field) { field(&Self::car); }
    void Inspect(Engine::Readout& out) const override;
};

}
