#pragma once
#include "game/frame/Ecs.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene::Systems {

// Puts the traffic on the road once at the start: one car per template, on the lanes in turn,
// alternately behind and ahead of the player's start at growing distances.
class TrafficCarInitSystem final : public IInitSystem {
public:
    void Init(Systems& systems) override;

    // The facing of a car driving toward -z: the identity's Euler angles with 180° more yaw.
    static glm::quat ReversedRotation();
    // How far the colliders of car's body reach along its z axis from its origin, 0 without any.
    static float GetHalfLength(const Engine::SceneObject& car);
};

}
