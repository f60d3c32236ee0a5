#pragma once
#include "game/frame/Ecs.h"

#include <glm/vec3.hpp>

namespace Korvan::GameScene::Systems {

// Keeps the scene's camera at a fixed offset behind and above the player's car while the run
// lasts. It moves the camera and never turns it.
class CameraFollowSystem final : public IInitSystem, public IRunSystem {
public:
    static constexpr glm::vec3 kOffset{0.0f, 3.0f, -10.0f};  // m from the car, along the world axes
    static constexpr float kSmoothness = 0.1f;

    void Init(Systems& systems) override;
    void Run(Systems& systems) override;

    int cameraEntity = -1;
};

}
