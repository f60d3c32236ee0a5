/*
 * Forwards casts and changes to the collision matrix to the world of the current PhysicsScene. The
 * scene is looked up afresh on each call, so nothing is kept here between calls. Without a scene,
 * casts give an empty result, matrix changes are dropped and reading the matrix gives a default
 * one.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsScene.h"

namespace Korvan::Engine {

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float length, LayerMask mask) {
    PhysicsScene* scene = PhysicsScene::Current();
    return scene ? scene->World().Raycast(origin, direction, length, mask) : std::nullopt;
}

void Physics::Raycasts(std::span<const PhysicsWorld::Ray> rays, LayerMask mask,
                       std::span<std::optional<RaycastHit>> hits) {
    // The world writes straight into the caller's span. Without a scene the loop below empties it,
    // so that a reused span does not keep earlier hits.
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->World().Raycasts(rays, mask, hits);
        return;
    }
    for (std::optional<RaycastHit>& hit : hits) hit.reset();
}

std::optional<RaycastHit> Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float length,
                                              LayerMask mask) {
    PhysicsScene* scene = PhysicsScene::Current();
    return scene ? scene->World().SphereCast(origin, radius, direction, length, mask) : std::nullopt;
}

void Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float length, LayerMask mask,
                            std::vector<RaycastHit>& hits) {
    // Cleared before the scene is looked up, so that a missing scene leaves an empty list as well.
    hits.clear();
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->World().SphereCastAll(origin, radius, direction, length, mask, hits);
    }
}

void Physics::SetCollisionMatrix(const CollisionMatrix& matrix) {
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->World().SetCollisionMatrix(matrix);
}

CollisionMatrix Physics::Matrix() {
    PhysicsScene* scene = PhysicsScene::Current();
    return scene ? scene->World().Matrix() : CollisionMatrix{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) return;
    // Matrix and SetCollisionMatrix handle whole matrices, so the pair is changed in a copy that
    // is then set again; the other pairs keep their values.
    CollisionMatrix matrix = scene->World().Matrix();
    matrix.SetCollides(a, b, !ignore);
    scene->World().SetCollisionMatrix(matrix);
}

}
