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

struct Sweep final : btBroadphaseRayCallback {
    Sweep(const btVector3& from, const btVector3& to, RayQuery::Accept accept, const void* context, RayQuery::Hit& hit)
        : from_(from), to_(to), accept_(accept), context_(context), hit_(hit) {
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
        if (hit_.fraction == 0) return false;
        if (!accept_(*proxy, context_)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(object, static_cast<const btBoxShape&>(*shape));
        } else {
            TestOther(object, shape);
        }
        return true;
    }

    void TestBox(const btCollisionObject* object, const btBoxShape& box) {
        const btTransform& placed = object->getWorldTransform();
        btScalar fraction = 0;
        btVector3 normal;
        if (!RayQuery::RayBox(placed.invXform(from_), placed.invXform(to_), box.getHalfExtentsWithMargin(), fraction,
                              normal)) {
            return;
        }
        if (fraction >= hit_.fraction) return;
        hit_.object = object;
        hit_.fraction = fraction;
        hit_.normal = placed.getBasis() * normal;
        hit_.point = from_.lerp(to_, fraction);
    }

    void TestOther(const btCollisionObject* object, const btCollisionShape* shape) {
        FallbackCallback callback(from_, to_);
        callback.m_closestHitFraction = hit_.fraction;
        const btTransform from(btMatrix3x3::getIdentity(), from_);
        const btTransform to(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), shape,
                                        object->getWorldTransform(), callback);
        if (!callback.hasHit() || callback.m_closestHitFraction >= hit_.fraction) return;
        hit_.object = object;
        hit_.fraction = callback.m_closestHitFraction;
        hit_.normal = callback.m_hitNormalWorld.normalized();
        hit_.point = callback.m_hitPointWorld;
    }

    btVector3 from_;
    btVector3 to_;
    RayQuery::Accept accept_;
    const void* context_;
    RayQuery::Hit& hit_;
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

}
