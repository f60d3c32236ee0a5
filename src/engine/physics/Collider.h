#pragma once
#include "engine/physics/BodyBinding.h"
#include "engine/physics/ColliderShape.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Korvan::Engine {

class PhysicsBody;
class RigidBody;
class SceneObject;

// A collision shape on a scene object. Under a RigidBody (on the same object or above) it is part
// of that body; alone it is a static body of its own, which follows its object when code moves it.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // The shape in this object's frame, before the object's scale.
    virtual ColliderShape LocalShape() const = 0;
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center);

    // The nearest RigidBody on this object or above it, or nullptr.
    RigidBody* AttachedRigidbody() const;
    // The body this collider is part of now, or nullptr.
    PhysicsBody* Body() const;

    void OnEnable() override;
    void OnDisable() override;

    static void SharedFields(auto& field) { field(&Collider::center_); }

    // The shapes of root's enabled colliders and of its children's (not below another rigid body),
    // placed and scaled in root's frame.
    static void Gather(const SceneObject& root, const Collider* excluding, std::vector<ColliderShape>& shapes,
                       std::vector<const Collider*>& included);

protected:
    Collider() = default;
    // A size changed: whatever body the collider is part of is made anew.
    void Changed();

    glm::vec3 center_{0.0f};  // m, in this object's frame

private:
    void CreateStaticBody();
    void DestroyStaticBody();

    BodyBinding static_;
};

}
