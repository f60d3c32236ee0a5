#pragma once
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btDiscreteDynamicsWorld;

namespace Korvan::Engine {

class PhysicsBody;
class SceneObject;
struct BodySettings;

// The rigid-body world: one Bullet step of Time::FixedDeltaTime() per Step(), never a variable
// sub-step, gravity -9.81 along y. After every step it lists the pairs that began to touch.
class PhysicsWorld final {
public:
    // A cast with this length runs to kMaxCastLength.
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    static constexpr float kMaxCastLength = 100000.0f;  // m

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsBody* CreateBody(const BodySettings& settings, glm::vec3 position, glm::quat rotation,
                            SceneObject* owner = nullptr);
    // At once: the body leaves the world and its pending contact events are cleared.
    void DestroyBody(PhysicsBody* body);

    void Step();
    // Every body moves by offset (see PhysicsBody::Shift).
    void Shift(glm::dvec3 offset);
    // The pairs that began to touch in the last step, in a fixed order. Valid until the next Step.
    const std::vector<ContactEvent>& ContactBegins() const { return begins_; }

    // How long a touching pair may part and still be the same touch (s); see ContactTracker.
    void SetContactGrace(float seconds);
    // Seven steps. Bullet's manifolds lose a pressed or scraping contact for a step or a few and
    // find it again, at almost no approach speed; a pair apart for eight steps or more comes back
    // at a real hit's speed far more often, so that is a new hit.
    static constexpr float kDefaultContactGrace = 0.14f;  // s

    void SetCollisionMatrix(const CollisionMatrix& matrix);
    const CollisionMatrix& Matrix() const { return matrix_; }
    void SetGravity(glm::vec3 gravity);

    // The nearest hit of a ray against bodies on the layers of `mask`; a ray that starts inside
    // a body does not hit that body.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                                      LayerMask mask = LayerMask::DefaultRaycastLayers()) const;
    // Raycast of each ray, into hits (one per ray): one pass over the broadphase serves them all,
    // so a fan of rays from one place costs little more than one ray. Two bodies at exactly the
    // same distance along a ray may be named the other way round from Raycast.
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
        float length = 0.0f;
    };
    void Raycasts(std::span<const Ray> rays, LayerMask mask, std::span<std::optional<RaycastHit>> hits) const;
    // A sphere swept along a direction; a sweep that starts inside a body does not hit it.
    std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float length,
                                         LayerMask mask = LayerMask::DefaultRaycastLayers()) const;
    // Every body the sweep hits, one hit each, nearest first (ties by body id). Clears `hits`.
    // Unlike SphereCast, bodies the starting sphere overlaps or touches are hits too, at distance 0,
    // with their point nearest the origin and a normal against the direction.
    void SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float length, LayerMask mask,
                       std::vector<RaycastHit>& hits) const;

    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    // The bodies in no fixed order (a destroyed body's slot takes the last one).
    const std::vector<PhysicsBody*>& Bodies() const { return bodies_; }
    int TouchingPairCount() const;
    int ManifoldCount() const;
    std::int64_t StepCount() const { return steps_; }

    // Engine internals (the vehicle) only.
    btDiscreteDynamicsWorld& Native();
    void AddBodyToWorld(PhysicsBody& body);
    void RemoveBodyFromWorld(PhysicsBody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    CollisionMatrix matrix_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<ContactEvent> begins_;
    std::uint32_t nextId_ = 1;
    std::int64_t steps_ = 0;
};

}
