#pragma once
#include "engine/physics/BodyBinding.h"
#include "engine/physics/BodySettings.h"
#include "engine/scene/BehaviourOf.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {

class Collider;
class PhysicsBody;

// Makes its object a rigid body while it is active: the shapes are the enabled colliders on the
// object and on its children (down to any child with a rigid body of its own). The object follows
// the body after every physics step; moving the object from code teleports the body.
class RigidBody final : public BehaviourOf<RigidBody> {
public:
    RigidBody() = default;
    // Shapes in `settings` are ignored: colliders supply them.
    explicit RigidBody(const BodySettings& settings);
    ~RigidBody() override;

    const BodySettings& Settings() const { return settings_; }
    float Mass() const { return settings_.mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return settings_.kinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool useGravity);
    void SetDamping(float linear, float angular);
    // Rebuild the body: the next three.
    void SetConstraints(glm::bvec3 freezePosition, glm::bvec3 freezeRotation);
    void SetCenterOfMass(glm::vec3 centerOfMass);
    void SetContinuousCollision(bool on);

    // While there is no body these hold what the body will start with.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 angularVelocity);
    // As SetAngularVelocity, then SetVelocity.
    void SetVelocities(glm::vec3 velocity, glm::vec3 angularVelocity);
    // The object's world placement; writing moves body and object together.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    // Turns object and body about the object's origin; unlike SetRotation, the body keeps its own
    // position rather than taking the object's (a float's worth of rounding at every write).
    void Turn(glm::quat rotation);
    void AddForce(glm::vec3 force);

    // The body while the behaviour is active and enabled, else nullptr.
    PhysicsBody* Body() const { return binding_.body; }
    // Makes the body anew from the current colliders, keeping its velocities.
    void RebuildBody();
    bool Includes(const Collider& collider) const;

    void OnEnable() override;
    void OnDisable() override;
    // A copy of a moving body starts at the velocities it has.
    static void Fields(auto& field) {
        field(&Self::settings_);
        field.Copied(&Self::startVelocity_, &Self::Velocity);
        field.Copied(&Self::startAngularVelocity_, &Self::AngularVelocity);
    }
    void Inspect(Readout& inspection) const override;

private:
    void CreateBody(const Collider* excluding);
    void DestroyBody();

    BodySettings settings_;
    BodyBinding binding_;
    std::vector<const Collider*> included_;
    glm::vec3 startVelocity_{0.0f};
    glm::vec3 startAngularVelocity_{0.0f};

    friend class Collider;
};

}
