#include "engine/physics/RayQuery.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <utility>

namespace Korvan::Engine {

namespace {

// Bullet's own test for the shapes the slab does not cover; exits from inside are no hit.
struct FallbackCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_rayToWorld - m_rayFromWorld) > 0) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// The narrow test of bodies against one ray, keeping the nearest hit so far.
struct Tester {
    void Test(const btCollisionObject* object) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(object, object->getWorldTransform(), static_cast<const btBoxShape&>(*shape));
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
                   AllBoxes(static_cast<const btCompoundShape&>(*shape))) {
            // A box placed off its body's centre of mass sits in a compound of its own.
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                TestBox(object, object->getWorldTransform() * compound.getChildTransform(i),
                        static_cast<const btBoxShape&>(*compound.getChildShape(i)));
            }
        } else {
            TestOther(object, shape);
        }
    }

    static bool AllBoxes(const btCompoundShape& compound) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        }
        return true;
    }

    void TestBox(const btCollisionObject* object, const btTransform& placed, const btBoxShape& box) {
        btScalar fraction = 0;
        btVector3 normal;
        if (!RayQuery::RayBox(placed.invXform(from), placed.invXform(to), box.getHalfExtentsWithMargin(), fraction,
                              normal)) {
            return;
        }
        if (fraction >= hit.fraction) return;
        hit.object = object;
        hit.fraction = fraction;
        hit.normal = placed.getBasis() * normal;
        hit.point = from.lerp(to, fraction);
    }

    void TestOther(const btCollisionObject* object, const btCollisionShape* shape) {
        if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
            btScalar along = hit.fraction;
            btVector3 normal;
            if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, normal)) return;
        }
        FallbackCallback callback(from, to);
        callback.m_closestHitFraction = hit.fraction;
        const btTransform start(btMatrix3x3::getIdentity(), from);
        const btTransform end(btMatrix3x3::getIdentity(), to);
        btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), shape,
                                        object->getWorldTransform(), callback);
        if (!callback.hasHit() || callback.m_closestHitFraction >= hit.fraction) return;
        hit.object = object;
        hit.fraction = callback.m_closestHitFraction;
        hit.normal = callback.m_hitNormalWorld.normalized();
        hit.point = callback.m_hitPointWorld;
    }

    btVector3 from;
    btVector3 to;
    RayQuery::Hit& hit;
};

struct Sweep final : btBroadphaseRayCallback {
    Sweep(const btVector3& from, const btVector3& to, RayQuery::Accept accept, const void* context, RayQuery::Hit& hit)
        : tester_{from, to, hit}, accept_(accept), context_(context) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (tester_.hit.fraction == 0) return false;
        if (accept_(*proxy, context_)) tester_.Test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    Tester tester_;
    RayQuery::Accept accept_;
    const void* context_;
};

struct Collect final : btBroadphaseAabbCallback {
    Collect(RayQuery::Accept accept, const void* context, RayQuery::Nearby& nearby)
        : accept_(accept), context_(context), nearby_(nearby) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!accept_(*proxy, context_)) return true;
        if (nearby_.count == RayQuery::Nearby::kCapacity) {
            nearby_.overflow = true;
            return false;
        }
        nearby_.objects[nearby_.count++] = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return true;
    }
    RayQuery::Accept accept_;
    const void* context_;
    RayQuery::Nearby& nearby_;
};

}

bool RayQuery::RayBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, btScalar& fraction,
                      btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar h = halfExtents[axis];
        if (d[axis] == btScalar(0)) {
            if (from[axis] < -h || from[axis] > h) return false;
            continue;
        }
        const btScalar inverse = btScalar(1) / d[axis];
        btScalar near = (-h - from[axis]) * inverse;
        btScalar far = (h - from[axis]) * inverse;
        btScalar sign = -1;  // entering through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, far);
    }
    // Missed, behind the start, beyond the end, or starting inside (it can only leave).
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > 1) return false;
    fraction = enter;
    normal.setZero();
    normal[enterAxis] = enterSign;
    return true;
}

bool RayQuery::Closest(const btCollisionWorld& world, const btVector3& from, const btVector3& to, Accept accept,
                       const void* context, Hit& hit) {
    hit = Hit{};
    Sweep sweep(from, to, accept, context, hit);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, sweep);
    return hit.object != nullptr;
}

void RayQuery::Gather(const btCollisionWorld& world, const btVector3& aabbMin, const btVector3& aabbMax, Accept accept,
                      const void* context, Nearby& nearby) {
    nearby = Nearby{};
    Collect collect(accept, context, nearby);
    const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(aabbMin, aabbMax, collect);
}

bool RayQuery::ClosestAmong(const Nearby& nearby, const btVector3& from, const btVector3& to, Hit& hit) {
    hit = Hit{};
    Tester tester{from, to, hit};
    for (int i = 0; i < nearby.count && hit.fraction > 0; ++i) tester.Test(nearby.objects[i]);
    return hit.object != nullptr;
}

}
