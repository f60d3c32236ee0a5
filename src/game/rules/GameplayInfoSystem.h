#pragma once
#include "game/frame/Ecs.h"

#include <glm/vec3.hpp>

namespace Korvan::GameScene::Components {
struct GameplayInfoComponent;
}

namespace Korvan::GameScene::Systems {

// Keeps the player's running values: distance, score, speed and the game time since the scene
// started. Runs from the first frame, the countdown included.
class GameplayInfoSystem final : public IRunSystem {
public:
    static constexpr float _bonusSpeed = 30.0f;  // km/h; faster than this earns the speed bonus
    static constexpr float _bonusRate = 0.05f;   // points per second per km/h

    void Run(Systems& systems) override;

    // One measurement: the car stands at position (m) and the controller reports speedKmh, after
    // a frame of deltaTime (s, scaled).
    static void Measure(GameplayInfoComponent& info, glm::vec3 position, float speedKmh, float deltaTime);
};

}
