#pragma once
#include "engine/physics/Collider.h"

#include <memory>

namespace Korvan::Engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(glm::vec3 center, float radius);
    SphereCollider(const SphereCollider&) = default;

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape LocalShape() const override;
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<SphereCollider>(*this); }
    const char* TypeName() const override { return "SphereCollider"; }

private:
    float radius_ = 0.5f;  // m
};

}
