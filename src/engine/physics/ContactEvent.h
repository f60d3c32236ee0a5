#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {

class PhysicsBody;

// Two bodies began to touch in the last step. A body that is destroyed while its events are
// still pending is cleared here (nullptr), and the event is no longer delivered.
struct ContactEvent {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    glm::vec3 point{0.0f};             // m, world: one of the touching points
    float relativeSpeed = 0.0f;        // m/s of the two surfaces at that point, before the step

    bool Alive() const { return a != nullptr && b != nullptr; }
};

}
