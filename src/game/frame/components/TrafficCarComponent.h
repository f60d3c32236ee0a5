#pragma once
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace Korvan::Engine {
class RigidBody;
class Transform;
}

namespace Korvan::GameScene::Components {

// One per traffic car.
struct TrafficCarComponent {
    enum class ChangingLines : std::int32_t {
        Straight = 0,
        Right = 1,
        Left = 2,
    };

    ChangingLines changingLines;  // lane-change state
    Engine::Transform* transform;
    Engine::RigidBody* rigidbody;
    glm::quat steeringAngle;  // the wanted rotation while steering
    bool isCrash;             // the car has been hit
    float direction;          // 1 drives toward +z, -1 toward -z
    float speed;              // cruising speed along the car's forward direction
    float timer;              // s until the next lane-change decision
    int currentLineIndex;     // index into SceneData::roadLines
    float halfLength;         // m, from the centre to the body's far end along its length
};

}
