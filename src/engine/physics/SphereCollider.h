/*
 * Adds a radius to the collider base, which holds the centre; the radius is private so that
 * setting it goes through SetRadius and its call to Changed.
 */
#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

class SphereCollider final : public BehaviourOf<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    SphereCollider(glm::vec3 center, float radius);

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape LocalShape() const override;
    static void Fields(auto& field) { field(&Self::radius_); }

private:
    float radius_ = 0.5f;  // m
};

}
