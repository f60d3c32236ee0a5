#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene {

// On the bomb's explosion object: when the bomb rules show it, a fireball, smoke, debris and a
// kick of the camera; then the wreck burns where it stands for as long as it is shown.
class ExplosionView final : public Engine::BehaviourOf<ExplosionView> {
public:
    void OnEnable() override;
    void Update() override;
    static void Fields(auto&) {}

private:
    float carry_ = 0.0f;  // s of burning not yet turned into flames
};

}
