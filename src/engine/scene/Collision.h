#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {

class SceneObject;

// What a behaviour learns when its body starts touching another one.
struct Collision {
    SceneObject* other;
    int otherLayer;
    glm::vec3 point{0.0f};      // m, world: where they touch
    float relativeSpeed = 0.0f; // m/s of the two surfaces there, just before the touch
};

}
