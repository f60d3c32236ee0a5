/*
 * Turns stored settings and start velocities into a body in the physics world while the behaviour
 * is enabled, and takes that body away again when it is disabled. Setters of settings write
 * settings_ first and then pass the change to the live body or rebuild it, so a body made later
 * gets the same values. binding_ ties body and transform together: its revision is the transform
 * state the body was last matched to, and a difference means other code has moved the object.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

RigidBody::RigidBody(const BodySettings& settings) : settings_(settings) { settings_.shapes.clear(); }

RigidBody::~RigidBody() { DestroyBody(); }

void RigidBody::OnEnable() { CreateBody(nullptr); }

void RigidBody::OnDisable() { DestroyBody(); }

void RigidBody::CreateBody(const Collider* excluding) {
    // With a live body this does nothing, so changed colliders take effect only after DestroyBody,
    // as in RebuildBody.
    if (binding_.body) return;
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) {
        Log::Error("RigidBody on {} has no physics to join: no application is running", GetSceneObject().Path());
        return;
    }
    // A copy, so the layer and shapes gathered for this body do not settle in settings_; both are
    // read afresh for the next one.
    BodySettings settings = settings_;
    settings.layer = GetSceneObject().Layer();
    Collider::Gather(GetSceneObject(), excluding, settings.shapes, included_);
    const Transform& t = GetTransform();
    binding_.body = scene->World().CreateBody(settings, t.Position(), t.Rotation(), &GetSceneObject());
    binding_.transform = &GetTransform();
    binding_.revision = t.Revision();
    // Only a dynamic body moves its object: mass 0, or any mass with kinematic set, gives false.
    // SetMass and SetKinematic must keep to the same rule.
    binding_.followsBody = !settings.kinematic && settings.mass > 0.0f;
    scene->Bind(binding_);
    // After a rebuild these are the velocities DestroyBody saved, so a moving body carries on.
    binding_.body->SetVelocity(startVelocity_);
    binding_.body->SetAngularVelocity(startAngularVelocity_);
}

void RigidBody::DestroyBody() {
    if (!binding_.body) return;
    // Read while the body still exists; Velocity and AngularVelocity answer from these until the
    // next CreateBody.
    startVelocity_ = binding_.body->Velocity();
    startAngularVelocity_ = binding_.body->AngularVelocity();
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        // Unbound first, while the binding's body pointer still points at a living body.
        scene->Unbind(binding_);
        scene->World().DestroyBody(binding_.body);
    }
    binding_.body = nullptr;
    included_.clear();
}

void RigidBody::RebuildBody() {
    if (!binding_.body) return;
    DestroyBody();
    CreateBody(nullptr);
}

// Compares addresses with the colliders gathered for the current body; with no body the list is
// empty and the answer is false.
bool RigidBody::Includes(const Collider& collider) const {
    return std::find(included_.begin(), included_.end(), &collider) != included_.end();
}

void RigidBody::SetMass(float mass) {
    // Zero passes and stops the object following the body; negative, infinite and NaN masses are
    // refused and the old one stays.
    if (!(std::isfinite(mass) && mass >= 0.0f)) {
        Log::Error("RigidBody on {}: mass {} must be 0 or more; left at {}", GetSceneObject().Path(), mass,
                   settings_.mass);
        return;
    }
    settings_.mass = mass;
    if (binding_.body) {
        binding_.body->SetMass(mass);
        binding_.followsBody = !settings_.kinematic && mass > 0.0f;
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    settings_.kinematic = kinematic;
    if (binding_.body) {
        binding_.body->SetKinematic(kinematic);
        binding_.followsBody = !kinematic && settings_.mass > 0.0f;
    }
}

void RigidBody::SetUseGravity(bool useGravity) {
    settings_.useGravity = useGravity;
    if (binding_.body) binding_.body->SetUseGravity(useGravity);
}

void RigidBody::SetDamping(float linear, float angular) {
    settings_.linearDamping = linear;
    settings_.angularDamping = angular;
    if (binding_.body) binding_.body->SetDamping(linear, angular);
}

void RigidBody::SetConstraints(glm::bvec3 freezePosition, glm::bvec3 freezeRotation) {
    settings_.freezePosition = freezePosition;
    settings_.freezeRotation = freezeRotation;
    // Without a body this does nothing, and the new settings wait for the next CreateBody.
    RebuildBody();
}

void RigidBody::SetCenterOfMass(glm::vec3 centerOfMass) {
    settings_.centerOfMass = centerOfMass;
    RebuildBody();
}

void RigidBody::SetContinuousCollision(bool on) {
    settings_.continuousCollision = on;
    if (binding_.body) binding_.body->SetContinuousCollision(on);
}

glm::vec3 RigidBody::Velocity() const { return binding_.body ? binding_.body->Velocity() : startVelocity_; }

void RigidBody::SetVelocity(glm::vec3 velocity) {
    // One test covers three components: an infinity or NaN in any of them carries into the sum,
    // and opposite infinities add up to NaN.
    if (!std::isfinite(velocity.x + velocity.y + velocity.z)) {
        Log::Error("RigidBody on {}: velocity is not finite; left as it was", GetSceneObject().Path());
        return;
    }
    if (binding_.body) binding_.body->SetVelocity(velocity);
    else startVelocity_ = velocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
    return binding_.body ? binding_.body->AngularVelocity() : startAngularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 angularVelocity) {
    if (!std::isfinite(angularVelocity.x + angularVelocity.y + angularVelocity.z)) {
        Log::Error("RigidBody on {}: angular velocity is not finite; left as it was", GetSceneObject().Path());
        return;
    }
    if (binding_.body) binding_.body->SetAngularVelocity(angularVelocity);
    else startAngularVelocity_ = angularVelocity;
}

void RigidBody::SetVelocities(glm::vec3 velocity, glm::vec3 angularVelocity) {
    // The joint call needs a body and six finite numbers. Otherwise each setter judges its own
    // vector, so a good velocity is still taken beside a NaN angular one.
    if (!binding_.body || !std::isfinite(velocity.x + velocity.y + velocity.z + angularVelocity.x + angularVelocity.y +
                                         angularVelocity.z)) {
        SetAngularVelocity(angularVelocity);
        SetVelocity(velocity);
        return;
    }
    binding_.body->SetVelocities(velocity, angularVelocity);
}

glm::vec3 RigidBody::Position() const { return GetTransform().Position(); }

glm::quat RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::SetPosition(glm::vec3 position) {
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (binding_.body) {
        binding_.body->SetPose(t.Position(), t.Rotation());
        // Marks this move as already known to the body; otherwise it would look like a move by
        // other code, and Turn would leave the body alone.
        binding_.revision = t.Revision();
    }
}

void RigidBody::SetRotation(glm::quat rotation) {
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    if (binding_.body) {
        binding_.body->SetPose(t.Position(), t.Rotation());
        binding_.revision = t.Revision();
    }
}

void RigidBody::Turn(glm::quat rotation) {
    Transform& t = GetTransform();
    // An object moved by code since the last step is teleported by the next one, turn and all.
    const bool agreed = binding_.body && binding_.revision == t.Revision();
    t.SetRotation(rotation);
    // agreed was read before SetRotation, because the write itself moves the revision on. If they
    // already differed, the old revision is kept so that the next step still sees the move.
    if (agreed) {
        binding_.body->Turn(t.Rotation());
        binding_.revision = t.Revision();
    }
}

void RigidBody::AddForce(glm::vec3 force) {
    // A force given while there is no body is dropped, not kept for later as velocities are.
    if (binding_.body) binding_.body->AddForce(force);
}

void RigidBody::Inspect(Readout& inspection) const {
    const glm::vec3 v = Velocity();
    inspection.Add("mass", settings_.mass);
    inspection.Add("kinematic", settings_.kinematic);
    inspection.AddRaw("velocity", fmt::format("{{\"x\":{:.4f},\"y\":{:.4f},\"z\":{:.4f}}}", v.x, v.y, v.z));
    inspection.Add("colliders", static_cast<int>(included_.size()));
}

}
