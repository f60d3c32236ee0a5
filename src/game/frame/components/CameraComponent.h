#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::GameScene::Components {

// The following camera, one entity.
struct CameraComponent {
    Engine::Transform* transform;
    glm::vec3 offset;       // m, camera position relative to the player's car
    glm::vec3 curVelocity;  // m/s, set when created, read by nothing
    float smoothness;       // set when created, read by nothing
};

}
