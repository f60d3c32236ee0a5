#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// One collision shape of a body, placed in the body's own frame (its scene object's frame).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Plane };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};                        // m, in the body's frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};    // in the body's frame
    glm::vec3 halfExtents{0.5f};                   // m, box
    float radius = 0.5f;                           // m, sphere and capsule
    float height = 2.0f;                           // m, capsule end to end, caps included
    int axis = 1;                                  // capsule axis: 0 x, 1 y, 2 z
    // Plane: its normal is the shape's +y (after `rotation`) and it passes through `center`.
};

}
