#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene {

// On each car template: the bomb of the bomb attack. The container and the explosion stay hidden
// until the bomb rules show them; the light is switched by activating its object.
class CarBombView final : public Engine::BehaviourOf<CarBombView> {
public:
    Engine::SceneObject* bombContainer = nullptr;
    Engine::SceneObject* bombLight = nullptr;
    Engine::SceneObject* bombExplosion = nullptr;

    static void Fields(auto& field) {
        field(&Self::bombContainer);
        field(&Self::bombLight);
        field(&Self::bombExplosion);
    }
    void Inspect(Engine::Readout& out) const override;
};

}
