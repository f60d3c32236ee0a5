#pragma once
#include "engine/physics/LayerMask.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene {

// On each car template: a hard hit on a watched body throws sparks at the contact, and on the
// player's car shakes the camera. Looks only; the rules hear of the contact on their own.
class CarEffectsView final : public Engine::BehaviourOf<CarEffectsView> {
public:
    Engine::LayerMask _layerMask;  // bodies whose hits show: traffic, barriers; not the road

    void OnCollisionEnter(const Engine::Collision& collision) override;
    static void Fields(auto& field) { field(&Self::_layerMask); }

    // m of shake for a hit of speed m/s, and for how long.
    static float ShakeAmplitude(float hitSpeed);
    static constexpr float kShakeSeconds = 0.5f;
};

}
