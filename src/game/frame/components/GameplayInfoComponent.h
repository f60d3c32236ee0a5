#pragma once
#include <glm/vec3.hpp>

namespace Korvan::GameScene::Components {

// Running values of a run, on the player's entity. The three sums that grow for as long as the run
// lasts are doubles: a float adding a frame's 0.7 m to 1,000 km keeps only 6 cm of it, and lost
// 1.6 % of a bot's 1,000 km drive; everything that shows or pays them takes them as floats.
struct GameplayInfoComponent {
    double score;
    double distance;         // km driven
    float speed;             // km/h, as the car controller reports it
    float timeAttack;        // s left in the time attack and the duel
    float bomb;              // 0..1, bomb gauge
    double timeLeft;         // s of game time since the scene started; counts up
    glm::vec3 prevDistance;  // m, the car's position at the previous measurement
};

}
