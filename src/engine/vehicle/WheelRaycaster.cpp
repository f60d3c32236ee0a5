/*
 * Answers Bullet's wheel rays from one shared list of nearby bodies. The first castRay after a
 * BeginStep fills that list, and later rays of the step reuse it. The fallback world query applies
 * the same Accept filter, so both paths consider the same bodies.
 */
#include "engine/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

namespace Korvan::Engine {

bool WheelRaycaster::Accept(const btBroadphaseProxy& proxy, const void* context) {
    const auto* self = static_cast<const WheelRaycaster*>(context);
    const btBroadphaseProxy* own = self->chassis_.getBroadphaseHandle();
    // Without a broadphase handle the mask is -1, which matches every nonzero group.
    const int mask = own ? own->m_collisionFilterMask : -1;
    return proxy.m_clientObject != &self->chassis_ && (proxy.m_collisionFilterGroup & mask) != 0;
}

void WheelRaycaster::Gather(const btVector3& from, const btVector3& to) {
    aabbMin_ = from;
    aabbMax_ = from;
    aabbMin_.setMin(to);
    aabbMax_.setMax(to);
    for (int i = 0; i < car_->getNumWheels(); ++i) {
        const btWheelInfo& wheel = car_->getWheelInfo(i);
        const btVector3& start = wheel.m_raycastInfo.m_hardPointWS;
        // Rest length plus radius is the length Bullet's vehicle casts; a shorter box would send
        // rays to the fallback.
        const btVector3 end =
            start + wheel.m_raycastInfo.m_wheelDirectionWS * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        aabbMin_.setMin(start);
        aabbMin_.setMin(end);
        aabbMax_.setMax(start);
        aabbMax_.setMax(end);
    }
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if ((car_ || boxed_) && !gathered_) {
        if (!boxed_) Gather(from, to);
        RayQuery::Gather(world_, aabbMin_, aabbMax_, &WheelRaycaster::Accept, this, nearby_);
        gathered_ = true;
    }
    RayQuery::Hit hit;
    // An overflowed list may lack bodies, so it is not used. The box is convex: with both ends
    // inside, the whole ray is. A caller's own box skips that test.
    const bool batched = gathered_ && !nearby_.overflow &&
                         (boxed_ || (TestPointAgainstAabb2(aabbMin_, aabbMax_, from) &&
                                     TestPointAgainstAabb2(aabbMin_, aabbMax_, to)));
    const bool found = batched ? RayQuery::ClosestAmong(nearby_, from, to, hit)
                               : RayQuery::Closest(world_, from, to, &WheelRaycaster::Accept, this, hit);
    if (!found) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(hit.object);
    // Bullet reads a non-null return as ground contact, so result is filled only after this check.
    if (body == nullptr || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btRigidBody*>(body);
}

}
