/*
 * Holds a box's size and describes it as a collider shape.
 */
#include "engine/physics/BoxCollider.h"

namespace Korvan::Engine {

BoxCollider::BoxCollider(glm::vec3 center, glm::vec3 size) : size_(size) { center_ = center; }

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    Changed();
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center_;
    // Edge lengths become half extents: a 2 m edge gives 1 m.
    shape.halfExtents = size_ * 0.5f;
    return shape;
}

}
