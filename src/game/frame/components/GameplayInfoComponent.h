#pragma once
#include <glm/vec3.hpp>

namespace Korvan::GameScene::Components {

// Running values of a run, on the player's entity.
struct GameplayInfoComponent {
    float score;
    float distance;          // km driven
    float speed;             // km/h, as the car controller reports it
    float timeAttack;        // s left in the time attack and the duel
    float bomb;              // 0..1, bomb gauge
    float timeLeft;          // s of game time since the scene started; counts up
    glm::vec3 prevDistance;  // m, the car's position at the previous measurement
};

}
