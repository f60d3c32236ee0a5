/*
 * Builds settings for one-shape bodies. Box and Sphere return them for the test to adjust and pass
 * to CreateBody, while Ground creates its body in the given world at once.
 */
#pragma once
#include "engine/physics/BodySettings.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Korvan::Engine::Testing {

inline BodySettings Box(float mass, glm::vec3 halfExtents, int layer = 0) {
    BodySettings s;
    s.mass = mass;
    s.layer = layer;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // Measured from the centre: 0.5 on each axis gives a cube of side 1.
    shape.halfExtents = halfExtents;
    s.shapes.push_back(shape);
    return s;
}

inline BodySettings Sphere(float mass, float radius, int layer = 0) {
    BodySettings s;
    s.mass = mass;
    s.layer = layer;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = radius;
    s.shapes.push_back(shape);
    return s;
}

// A static ground plane through y = 0.
inline PhysicsBody* Ground(PhysicsWorld& world, int layer = 0) {
    BodySettings s;
    // Zero mass makes the body static.
    s.mass = 0.0f;
    s.layer = layer;
    ColliderShape plane;
    plane.kind = ColliderShape::Kind::Plane;
    s.shapes.push_back(plane);
    return world.CreateBody(s, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The quaternion's w comes first, so this is no rotation.
inline constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}
