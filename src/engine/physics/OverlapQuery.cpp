/*
 * Finds the bodies a sphere meets in two stages. The broadphase walk hands over bodies whose
 * stored boxes overlap the sphere's box, then the caller's filter runs, and the survivors get a
 * test chosen by shape. Each hit goes to the caller's function during that walk, so the function
 * must not add or remove bodies. Bodies moved since the broadphase boxes were last updated are
 * looked up at their old boxes.
 */
#include "engine/physics/OverlapQuery.h"

#include <btBulletCollisionCommon.h>

namespace Korvan::Engine {

namespace {

// Bullet's contact test reports points down to touching (depth 0); the first one names the body.
struct FallbackCallback final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // One pair can yield several points; later ones must not replace the first.
        if (met) return 0;
        met = true;
        // The sphere is the first object of the pair; the point wanted lies on the other.
        nearest = a->getCollisionObject() == sphere ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        return 0;
    }
    const btCollisionObject* sphere = nullptr;
    bool met = false;
    btVector3 nearest{0, 0, 0};
};

// Carries the query through the broadphase walk. The centre and radius are read once up front, and
// the cast needs the object to have a sphere shape.
struct Collect final : btBroadphaseAabbCallback {
    Collect(btCollisionWorld& world, btCollisionObject& sphere, RayQuery::Accept accept, const void* acceptContext,
            OverlapQuery::Found found, void* foundContext)
        : world(world),
          sphere(sphere),
          centre(sphere.getWorldTransform().getOrigin()),
          radius(static_cast<const btSphereShape&>(*sphere.getCollisionShape()).getRadius()),
          accept(accept),
          acceptContext(acceptContext),
          found(found),
          foundContext(foundContext) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &sphere || !accept(*proxy, acceptContext)) return true;
        btVector3 nearest;
        if (Test(*object, nearest)) found(*object, nearest, foundContext);
        return true;
    }

    bool Test(const btCollisionObject& object, btVector3& nearest) const {
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            return TestBox(object.getWorldTransform(), static_cast<const btBoxShape&>(*shape), nearest);
        }
        const auto* compound =
            shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? static_cast<const btCompoundShape*>(shape) : nullptr;
        // A single child of another shape sends the whole compound to Bullet's contact test, since
        // TestBox casts every child to a box.
        if (compound && AllBoxes(*compound)) {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                if (TestBox(object.getWorldTransform() * compound->getChildTransform(i),
                            static_cast<const btBoxShape&>(*compound->getChildShape(i)), nearest)) {
                    return true;
                }
            }
            return false;
        }
        FallbackCallback callback;
        callback.sphere = &sphere;
        world.contactPairTest(&sphere, const_cast<btCollisionObject*>(&object), callback);
        nearest = callback.nearest;
        // The point means nothing unless met is set; process reads it only on a hit.
        return callback.met;
    }

    static bool AllBoxes(const btCompoundShape& compound) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        }
        return true;
    }

    // Works in the box's frame, where its sides line up with the axes. The placement has no scale,
    // so the radius holds there too. A box at (10, 0, 0) turned 90 degrees about z sees a centre
    // at (10, 3, 0) as (3, 0, 0); a nearest point of (1, 0, 0) goes back to (10, 1, 0).
    bool TestBox(const btTransform& placed, const btBoxShape& box, btVector3& nearest) const {
        btVector3 local;
        if (!OverlapQuery::SphereBox(placed.invXform(centre), radius, box.getHalfExtentsWithMargin(), local)) {
            return false;
        }
        nearest = placed * local;
        return true;
    }

    btCollisionWorld& world;
    btCollisionObject& sphere;
    btVector3 centre;
    btScalar radius;
    RayQuery::Accept accept;
    const void* acceptContext;
    OverlapQuery::Found found;
    void* foundContext;
};

}

// Clamping the centre to the box on each axis gives the nearest point; a centre inside is left
// unchanged, at distance 0. With half extents of 1, centre (3, 0, 0) clamps to (1, 0, 0), and
// radius 2 just meets it: 4 <= 4. The point is written on a miss as well.
bool OverlapQuery::SphereBox(const btVector3& centre, btScalar radius, const btVector3& halfExtents,
                             btVector3& nearest) {
    for (int axis = 0; axis < 3; ++axis) {
        nearest[axis] = btClamped(centre[axis], -halfExtents[axis], halfExtents[axis]);
    }
    return (centre - nearest).length2() <= radius * radius;
}

void OverlapQuery::Sphere(const btCollisionWorld& world, btCollisionObject& sphere, RayQuery::Accept accept,
                          const void* acceptContext, Found found, void* foundContext) {
    btVector3 aabbMin, aabbMax;
    sphere.getCollisionShape()->getAabb(sphere.getWorldTransform(), aabbMin, aabbMax);
    // Bullet's aabbTest and contactPairTest are not const, hence the cast.
    auto& mutableWorld = const_cast<btCollisionWorld&>(world);
    Collect collect(mutableWorld, sphere, accept, acceptContext, found, foundContext);
    mutableWorld.getBroadphase()->aabbTest(aabbMin, aabbMax, collect);
}

}
