#include "engine/physics/RayQuery.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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

// What the tree's ray walk tests boxes with; ClosestEach repeats the walk's test with the same.
void Aim(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray) {
    btVector3 direction = to - from;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    }
    ray.m_signs[0] = ray.m_rayDirectionInverse[0] < 0;
    ray.m_signs[1] = ray.m_rayDirectionInverse[1] < 0;
    ray.m_signs[2] = ray.m_rayDirectionInverse[2] < 0;
    ray.m_lambda_max = direction.dot(to - from);
}

struct Sweep final : btBroadphaseRayCallback {
    Sweep(const btVector3& from, const btVector3& to, RayQuery::Accept accept, const void* context, RayQuery::Hit& hit)
        : tester_{from, to, hit}, accept_(accept), context_(context) {
        Aim(from, to, *this);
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

// The accepted proxies near a batch of rays, with the tree leaves their boxes are kept in.
struct CollectLeaves final : btBroadphaseAabbCallback {
    static constexpr int kCapacity = 64;
    CollectLeaves(RayQuery::Accept accept, const void* context) : accept_(accept), context_(context) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!accept_(*proxy, context_)) return true;
        if (count == kCapacity) {
            overflow = true;
            return false;
        }
        proxies[count++] = static_cast<const btDbvtProxy*>(proxy);
        return true;
    }
    RayQuery::Accept accept_;
    const void* context_;
    const btDbvtProxy* proxies[kCapacity] = {};
    int count = 0;
    bool overflow = false;
};

// The aim of one ray of a batch; the broadphase never sees it.
struct BatchRay final : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy*) override { return false; }
};

// Whether every box of a body holds the point strictly inside, worked out as TestBox places it: a
// ray starting there enters none of them (the slab test refuses a start inside), so it cannot hit.
bool HoldsInside(const btCollisionObject& object, const btVector3& point) {
    auto inside = [&](const btTransform& placed, const btBoxShape& box) {
        const btVector3 local = placed.invXform(point);
        const btVector3& h = box.getHalfExtentsWithMargin();
        for (int axis = 0; axis < 3; ++axis) {
            if (!(local[axis] > -h[axis] && local[axis] < h[axis])) return false;
        }
        return true;
    };
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        return inside(object.getWorldTransform(), static_cast<const btBoxShape&>(*shape));
    }
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!inside(object.getWorldTransform() * compound.getChildTransform(i),
                    static_cast<const btBoxShape&>(*compound.getChildShape(i)))) {
            return false;
        }
    }
    return compound.getNumChildShapes() > 0;
}

// Shapes whose hit is the same whatever was tested before them: the slab test's. Bullet's own
// test starts from the nearest hit so far, so an order other than the tree's could differ.
bool OrderFree(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
    return shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
           Tester::AllBoxes(static_cast<const btCompoundShape&>(*shape));
}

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

void RayQuery::ClosestEach(const btCollisionWorld& world, const btDbvtBroadphase& broadphase,
                           std::span<const Segment> rays, Accept accept, const void* context, std::span<Hit> hits) {
    if (rays.empty()) return;
    btVector3 low = rays[0].from;
    btVector3 high = rays[0].from;
    for (const Segment& ray : rays) {
        low.setMin(ray.from);
        low.setMin(ray.to);
        high.setMax(ray.from);
        high.setMax(ray.to);
    }
    // Every box a ray's walk would enter meets its segment, so it meets these bounds; the margin
    // covers the walk's rounding.
    const btVector3 margin(0.01, 0.01, 0.01);
    CollectLeaves near(accept, context);
    const_cast<btDbvtBroadphase&>(broadphase).aabbTest(low - margin, high + margin, near);
    bool orderFree = !near.overflow;
    for (int i = 0; i < near.count && orderFree; ++i) {
        orderFree = OrderFree(*static_cast<const btCollisionObject*>(near.proxies[i]->m_clientObject));
    }
    // A fan from one point inside a body (a car's sensor inside its own body) leaves that body out.
    bool oneStart = true;
    for (const Segment& ray : rays) oneStart = oneStart && ray.from == rays[0].from;
    if (orderFree && oneStart) {
        int kept = 0;
        for (int i = 0; i < near.count; ++i) {
            const auto& object = *static_cast<const btCollisionObject*>(near.proxies[i]->m_clientObject);
            if (!HoldsInside(object, rays[0].from)) near.proxies[kept++] = near.proxies[i];
        }
        near.count = kept;
    }
    for (std::size_t r = 0; r < rays.size(); ++r) {
        const Segment& ray = rays[r];
        if (!orderFree) {
            Closest(world, ray.from, ray.to, accept, context, hits[r]);
            continue;
        }
        hits[r] = Hit{};
        Tester tester{ray.from, ray.to, hits[r]};
        BatchRay aim;
        Aim(ray.from, ray.to, aim);
        for (int i = 0; i < near.count && hits[r].fraction > 0; ++i) {
            // The walk's test of a leaf, on the same box: a ray it would not take there tests nothing.
            const btDbvtVolume& box = near.proxies[i]->leaf->volume;
            const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
            btScalar entry = 1;
            if (!btRayAabb2(ray.from, aim.m_rayDirectionInverse, aim.m_signs, bounds, entry, 0, aim.m_lambda_max)) continue;
            tester.Test(static_cast<const btCollisionObject*>(near.proxies[i]->m_clientObject));
        }
    }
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
