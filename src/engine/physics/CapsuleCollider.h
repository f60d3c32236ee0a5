#pragma once
#include "engine/physics/Collider.h"

#include <memory>

namespace Korvan::Engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    // axis: 0 x, 1 y, 2 z.
    CapsuleCollider(glm::vec3 center, float radius, float height, int axis);
    CapsuleCollider(const CapsuleCollider&) = default;

    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int Axis() const { return axis_; }
    void SetDimensions(float radius, float height, int axis);
    ColliderShape LocalShape() const override;
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }
    const char* TypeName() const override { return "CapsuleCollider"; }

private:
    float radius_ = 0.5f;  // m
    float height_ = 2.0f;  // m, end to end
    int axis_ = 1;
};

}
