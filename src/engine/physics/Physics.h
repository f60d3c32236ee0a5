#pragma once
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>

#include <optional>
#include <span>
#include <vector>

namespace Korvan::Engine {

// The running application's physics, for game code: casts against layer masks and the layer
// collision matrix. Without a running application every cast misses.
class Physics final {
public:
    static constexpr float kUnbounded = PhysicsWorld::kUnbounded;

    static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                                             LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Raycast of each ray, into hits (one per ray), for about the cost of one: see PhysicsWorld.
    static void Raycasts(std::span<const PhysicsWorld::Ray> rays, LayerMask mask,
                         std::span<std::optional<RaycastHit>> hits);
    static std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float length,
                                                LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Every hit, nearest first, bodies the starting sphere overlaps at distance 0; `hits` is cleared first.
    static void SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float length, LayerMask mask,
                              std::vector<RaycastHit>& hits);

    static void SetCollisionMatrix(const CollisionMatrix& matrix);
    static CollisionMatrix Matrix();
    // The pair of layers stops (or starts again) colliding.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
};

}
