#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {

class PhysicsBody;
class SceneObject;

// The result of a cast: what was hit, where, and how far along the cast.
struct RaycastHit {
    PhysicsBody* body = nullptr;
    SceneObject* object = nullptr;     // the body's scene object
    glm::vec3 point{0.0f};             // m, world
    glm::vec3 normal{0.0f};            // world, away from the surface that was hit
    float distance = 0.0f;             // m from the cast's origin (a sweep: of the sphere's centre)
};

}
