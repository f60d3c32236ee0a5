#pragma once
#include "engine/physics/ColliderShape.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Korvan::Engine {

// Everything a body is made from; the runtime state (pose, velocities) lives in PhysicsBody.
struct BodySettings {
    float mass = 1.0f;                 // kg; 0 makes the body static
    bool kinematic = false;            // moved only by code; pushes dynamic bodies, never pushed
    std::optional<glm::vec3> centerOfMass;  // m, in the body's frame; unset: the colliders' centre
    float linearDamping = 0.0f;        // 1/s
    float angularDamping = 0.05f;      // 1/s
    float friction = 0.5f;
    float restitution = 0.0f;
    bool useGravity = true;
    glm::bvec3 freezePosition{false};  // world axes the body cannot move along
    glm::bvec3 freezeRotation{false};  // world axes the body cannot turn about
    bool continuousCollision = false;  // swept tests for fast movers, so they cannot tunnel
    int layer = 0;
    std::vector<ColliderShape> shapes;
};

}
