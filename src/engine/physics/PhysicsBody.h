#pragma once
#include "engine/physics/BodySettings.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class btRigidBody;
class btCollisionShape;
class btConvexShape;

namespace Korvan::Engine {

class PhysicsWorld;
class SceneObject;

// One rigid body in a PhysicsWorld, made and destroyed by the world. Its pose is its owner's pose
// (the scene object's origin); the body itself turns about its centre of mass. The world keeps
// doubles; this interface speaks floats like the rest of the game.
class PhysicsBody final {
public:
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    std::uint32_t Id() const { return id_; }
    // The scene object the body belongs to (contacts and casts name it); nullptr for bare bodies.
    SceneObject* Owner() const { return owner_; }
    void SetOwner(SceneObject* owner) { owner_ = owner; }
    int Layer() const { return layer_; }
    // Moves the body to another layer; its collision mask follows the world's matrix.
    void SetLayer(int layer);

    bool IsStatic() const { return mass_ <= 0.0f && !kinematic_; }
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    float Mass() const { return mass_; }
    void SetMass(float mass);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleports: no sweep, no velocity from the move, contacts refreshed in the next step.
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    void SetPose(glm::vec3 position, glm::quat rotation);
    // Turns the body about its owner's origin, which keeps its place in the world's own precision.
    // The body stays awake; the step brings its broadphase box up to date (a static body's is
    // updated here, as the step leaves those alone).
    void Turn(glm::quat rotation);
    // Moves the body by offset in the world's own precision, keeping its motion, contacts and
    // sleep: the whole world moves with it (WorldOrigin).
    void Shift(glm::dvec3 offset);
    glm::vec3 Forward() const;  // the body's +z in the world

    glm::vec3 Velocity() const;           // m/s of the centre of mass
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;    // rad/s
    void SetAngularVelocity(glm::vec3 angularVelocity);
    // Both at once, with one wake-up: as SetAngularVelocity, then SetVelocity.
    void SetVelocities(glm::vec3 velocity, glm::vec3 angularVelocity);
    // Velocity of the body's material at a world point.
    glm::vec3 VelocityAt(glm::vec3 point) const;

    void SetDamping(float linear, float angular);
    void SetUseGravity(bool useGravity);
    void SetContinuousCollision(bool on);
    bool ContinuousCollision() const { return ccd_; }
    // A force for the next step only (N, world), through the centre of mass or at a world point.
    // Scales the inertia about the body's own axes (1 = from its shape): a car made hard to pitch
    // and roll spins and slides when it hits something, instead of flipping.
    void SetInertiaScale(glm::vec3 scale);
    void AddForce(glm::vec3 force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 point);
    void WakeUp();
    bool IsAwake() const;

    glm::vec3 CenterOfMass() const { return centerOfMass_; }

    // Engine internals (the vehicle) only.
    btRigidBody* Native() const { return body_; }
    // The convex shape a fast body sweeps ahead of its step; nullptr when it has none.
    const btConvexShape* SweptShape() const { return sweptShape_; }
    // Called once, just before the world destroys the body: whatever hangs on it lets go.
    void SetDestroyListener(void (*listener)(void*), void* context) {
        destroyListener_ = listener;
        destroyContext_ = context;
    }

private:
    friend class PhysicsWorld;
    PhysicsBody(PhysicsWorld& world, std::uint32_t id, const BodySettings& settings, glm::vec3 position,
                glm::quat rotation, SceneObject* owner);
    ~PhysicsBody();
    void ApplyFlags();
    void Readd();

    PhysicsWorld& world_;
    std::uint32_t id_;
    SceneObject* owner_;
    void (*destroyListener_)(void*) = nullptr;
    void* destroyContext_ = nullptr;
    int layer_;
    float mass_;
    bool kinematic_;
    bool useGravity_;
    bool ccd_;
    float ccdRadius_;
    glm::vec3 inertiaScale_{1.0f};
    glm::vec3 centerOfMass_;
    btRigidBody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;
    std::vector<btCollisionShape*> children_;
    btConvexShape* sweptShape_ = nullptr;
    glm::dvec3 preStepVelocity_{0.0};
    glm::dvec3 preStepAngular_{0.0};
    std::size_t index_ = 0;  // in the world's body list
};

}
