/*
 * Hands out its centre and radius as a sphere shape built anew at each call, and reports a new
 * radius through Changed.
 */
#include "engine/physics/SphereCollider.h"

namespace Korvan::Engine {

// center_ belongs to the base class, so it cannot stand in the initialiser list.
SphereCollider::SphereCollider(glm::vec3 center, float radius) : radius_(radius) { center_ = center; }

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

}
