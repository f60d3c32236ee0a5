/*
 * Holds a capsule's dimensions and describes them as a collider shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace Korvan::Engine {

CapsuleCollider::CapsuleCollider(glm::vec3 center, float radius, float height, int axis)
    : radius_(radius), height_(height), axis_(std::clamp(axis, 0, 2)) {
    center_ = center;
}

// Takes all three values together, so that a live body is rebuilt once.
void CapsuleCollider::SetDimensions(float radius, float height, int axis) {
    radius_ = radius;
    height_ = height;
    // An axis out of range goes to the nearer end: 5 becomes 2.
    axis_ = std::clamp(axis, 0, 2);
    Changed();
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.axis = axis_;
    return shape;
}

}
