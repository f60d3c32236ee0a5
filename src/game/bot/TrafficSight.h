#pragma once
#include <glm/vec3.hpp>

#include <array>

namespace Korvan::GameScene::Bot {

// What the bot's eyes take in during one frame: its own car, the lane lines and the cars around.
// Fixed capacity, filled in place every frame.
struct TrafficSight {
    static constexpr int kMaxLanes = 8;
    static constexpr int kMaxCars = 64;

    glm::vec3 position{0.0f};  // m, the player's car
    glm::vec3 velocity{0.0f};  // m/s
    float speedKmh = 0.0f;     // as the speedometer shows it

    std::array<float, kMaxLanes> laneX{};  // m, lane centres by increasing x
    std::array<bool, kMaxLanes> laneOncoming{};  // traffic there drives toward the player
    int laneCount = 0;

    std::array<glm::vec3, kMaxCars> carPosition{};  // m
    std::array<glm::vec3, kMaxCars> carVelocity{};  // m/s
    int carCount = 0;
};

}
