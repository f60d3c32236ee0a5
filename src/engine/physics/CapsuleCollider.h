/*
 * A capsule collider given by radius, full height and the axis it lies along, upright by default.
 * Its dimensions are changed together through SetDimensions.
 */
#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

class CapsuleCollider final : public BehaviourOf<CapsuleCollider, Collider> {
public:
    CapsuleCollider() = default;
    // axis: 0 x, 1 y, 2 z.
    CapsuleCollider(glm::vec3 center, float radius, float height, int axis);

    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int Axis() const { return axis_; }
    void SetDimensions(float radius, float height, int axis);
    ColliderShape LocalShape() const override;
    static void Fields(auto& field) {
        field(&Self::radius_);
        field(&Self::height_);
        field(&Self::axis_);
    }

private:
    float radius_ = 0.5f;  // m
    // The caps are included: with the default radius the straight part is 2 - 2 * 0.5 = 1 m long.
    float height_ = 2.0f;  // m, end to end
    int axis_ = 1;
};

}
