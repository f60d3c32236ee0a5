#include "engine/physics/DynamicsWorld.h"

#include "engine/core/Maths.h"

#include <limits>

namespace Korvan::Engine {

namespace {

// The swept test of a fast body: Bullet's own sweeps a small sphere at the centre of mass, which
// lets the nose of a long car sink deep into what it hits (then the solver pushes it out below).
// Here the body's own shape is swept, and it stops where it first touches.
struct ShapeSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ShapeSweep(btCollisionObject* me, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
               btDispatcher* dispatcher)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), dispatcher_(dispatcher) {
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == me_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const btOverlapFilterCallback* filter = pairs_->getOverlapFilterCallback();
        if (filter && !filter->needBroadphaseCollision(me_->getBroadphaseHandle(), proxy)) return false;
        return dispatcher_->needsResponse(me_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == me_ || !result.m_hitCollisionObject->hasContactResponse()) return 1;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving away, sliding along, or already overlapping: the contact solver handles those.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0 || result.m_hitFraction < 1e-3) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    btCollisionObject* me_;
    btOverlappingPairCache* pairs_;
    btDispatcher* dispatcher_;
};

// Where a body will be after dt at its present velocities. Most traffic does not turn at all, and
// its basis is then kept as it is instead of going through a quaternion and back.
// A turning one follows Bullet's exponential map, with our own sine and cosine (see Maths).
void Predict(btRigidBody& body, btScalar dt, btTransform& predicted) {
    const btTransform& current = body.getWorldTransform();
    predicted.setOrigin(current.getOrigin() + body.getLinearVelocity() * dt);
    const btVector3& spin = body.getAngularVelocity();
    if (spin.isZero()) {
        predicted.setBasis(current.getBasis());
        return;
    }
    const btScalar angle2 = spin.length2();
    btScalar angle = angle2 > SIMD_EPSILON ? btSqrt(angle2) : btScalar(0);
    constexpr btScalar kMaxTurn = btScalar(0.5) * SIMD_HALF_PI;  // per step, as Bullet limits it
    if (angle * dt > kMaxTurn) angle = kMaxTurn / dt;
    const btVector3 axis =
        angle < btScalar(0.001)
            ? spin * (btScalar(0.5) * dt - (dt * dt * dt) * btScalar(0.020833333333) * angle * angle)
            : spin * (Maths::Sin(btScalar(0.5) * angle * dt) / angle);
    const btQuaternion turn(axis.x(), axis.y(), axis.z(), Maths::Cos(angle * dt * btScalar(0.5)));
    btQuaternion rotation = turn * current.getRotation();
    rotation.safeNormalize();
    if (rotation.length2() > SIMD_EPSILON) {
        predicted.setRotation(rotation);
    } else {
        predicted.setBasis(current.getBasis());
    }
}

// As btRigidBody::proceedToTransform; a body whose basis is unchanged (`kept`: it did not turn, so
// Predict copied it) keeps its world inertia, which Bullet would rebuild from the basis to the same
// value. Nothing here reads the interpolation pose and velocities Bullet also writes there (they
// feed motion states and swept boxes, both unused), so they are left for a turning body only.
void Proceed(btRigidBody& body, const btTransform& predicted, bool kept) {
    if (!kept && !(predicted.getBasis() == body.getWorldTransform().getBasis())) {
        body.proceedToTransform(predicted);
        return;
    }
    body.setWorldTransform(predicted);
}

// The body's swept shape moved, unturned, from where it is to `to`: the first thing it meets.
ShapeSweep Sweep(btDiscreteDynamicsWorld& world, btRigidBody* body, const btConvexShape& shape, const btVector3& to) {
    const btTransform& from = body->getWorldTransform();
    ShapeSweep sweep(body, from.getOrigin(), to, world.getBroadphase()->getOverlappingPairCache(),
                     world.getDispatcher());
    const btTransform end(from.getBasis(), to);
    world.convexSweepTest(&shape, from, end, sweep, world.getDispatchInfo().m_allowedCcdPenetration);
    return sweep;
}

// What the solver writes back to a body no contact or joint moved: its velocities plus what its
// forces add in the step, summed in the solver's own order (so even a zero keeps its sign).
// With no force or torque on the body, what is added is a zero of either sign, which leaves the
// first sum as it is: only that sum is made (the traffic drives without forces).
void WriteBack(btRigidBody& body, btScalar dt) {
    const btVector3 none(0, 0, 0);
    if (body.getTotalForce().isZero() && body.getTotalTorque().isZero()) {
        body.setLinearVelocity(body.getLinearVelocity() + none);
        body.setAngularVelocity(body.getAngularVelocity() + none);
        return;
    }
    body.setLinearVelocity((body.getLinearVelocity() + none) + body.getTotalForce() * body.getInvMass() * dt);
    body.setAngularVelocity((body.getAngularVelocity() + none) +
                            body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt);
}

// A spinning body whose gyroscopic torque Bullet works out (none of ours: the flags are off).
bool Gyroscopic(const btRigidBody& body) {
    constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    return (body.getFlags() & kGyroscopic) != 0 && !body.getAngularVelocity().isZero();
}

}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration, SweptShapeOf sweptShapeOf)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      sweptShapeOf_(sweptShapeOf),
      dbvt_(dynamic_cast<btDbvtBroadphase*>(broadphase)) {
    // Sized for every body of a run at once, so that a step never grows them.
    constexpr int kBodies = 256;
    parked_.reserve(kBodies);
    groupBodies_.reserve(kBodies);
    groupManifolds_.reserve(kBodies);
    m_predictiveManifolds.reserve(kBodies);
}

// A handful of damping values are in use; each factor is computed once per step length.
btScalar DynamicsWorld::DampingFactor(btScalar damping, btScalar timeStep) {
    for (int i = 0; i < dampingCount_; ++i) {
        if (damping_[i].damping == damping && damping_[i].timeStep == timeStep) return damping_[i].factor;
    }
    const btScalar factor = Maths::Pow(btScalar(1) - damping, timeStep);
    const int slot = dampingCount_ < kDampingSlots ? dampingCount_++ : (dampingNext_++ % kDampingSlots);
    damping_[slot] = {damping, timeStep, factor};
    return factor;
}

void DynamicsWorld::ForgetPredicted(const btCollisionObject* object) {
    for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
        btPersistentManifold* manifold = m_predictiveManifolds[i];
        if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
        m_dispatcher1->releaseManifold(manifold);
        m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
        m_predictiveManifolds.pop_back();
    }
    parked_.remove(const_cast<btRigidBody*>(btRigidBody::upcast(object)));
}

// As Bullet's (updateSingleAabb for each active body), with the box of a box shape worked out here
// instead of through two calls per body (the traffic is all boxes). A body gone out of bounds goes
// Bullet's way.
void DynamicsWorld::updateAabbs() {
    if (getDispatchInfo().m_useContinuous) return btDiscreteDynamicsWorld::updateAabbs();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        btVector3 aabbMin, aabbMax;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btTransformAabb(box->getHalfExtentsWithoutMargin(), box->getMargin(), object->getWorldTransform(), aabbMin,
                            aabbMax);
        } else {
            shape->getAabb(object->getWorldTransform(), aabbMin, aabbMax);
        }
        aabbMin -= threshold;
        aabbMax += threshold;
        if (!object->isStaticObject() && !((aabbMax - aabbMin).length2() < btScalar(1e12))) {
            updateSingleAabb(object);  // Bullet takes a body gone out of bounds out of the simulation
            continue;
        }
        SetAabb(*object, aabbMin, aabbMax);
    }
}

// As btDbvtBroadphase::setAabb. Most steps a moving body's box stays inside the stretched leaf it
// has in the tree: then Bullet's call only records the box and moves the proxy to the current
// stage's list, which is done here without the rest of the call.
void DynamicsWorld::SetAabb(btCollisionObject& object, const btVector3& aabbMin, const btVector3& aabbMax) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (dbvt_ == nullptr || proxy->stage == btDbvtBroadphase::STAGECOUNT ||
        !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
        m_broadphasePairCache->setAabb(proxy, aabbMin, aabbMax, m_dispatcher1);
        return;
    }
    ++dbvt_->m_updates_call;
    // Bullet's listremove and listappend: out of its stage's list, onto the front of the current one.
    btDbvtProxy*& from = dbvt_->m_stageRoots[proxy->stage];
    if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        from = proxy->links[1];
    }
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = dbvt_->m_stageCurrent;
    btDbvtProxy*& to = dbvt_->m_stageRoots[dbvt_->m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
}

// As Bullet's. A body awake and moving comes out of Bullet's steps for it awake with its rest
// time cleared (it passes through state 0 on the way), which is all this does for one.
void DynamicsWorld::updateActivationState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar linear = body->getLinearSleepingThreshold();
        const btScalar angular = body->getAngularSleepingThreshold();
        const bool moving = !(body->getLinearVelocity().length2() < linear * linear &&
                              body->getAngularVelocity().length2() < angular * angular);
        if (body->getActivationState() == ACTIVE_TAG && moving && !(btScalar(0) > gDeactivationTime)) {
            body->setDeactivationTime(0);
            continue;
        }
        body->updateDeactivation(timeStep);
        if (body->wantsSleeping()) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

// As Bullet's, over the bodies that can be kinematic instead of every collision object.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

// The sweep in integrateTransforms stops a fast body where it first touches, at full speed; what
// it touched may move on before the next step looks, and the two would then never meet (a fast
// car would sit just behind a slower one, touching nothing, for good). So a body stopped short
// gets, next step, a contact with what it will reach, at the gap still between them: the solver
// takes out whatever speed would close more than that gap.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    btTransform predicted;
    for (int i = 0; i < parked_.size(); ++i) {
        btRigidBody* body = parked_[i];
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btConvexShape* swept = sweptShapeOf_(*body);
        if (body->getCcdSquareMotionThreshold() == 0 || swept == nullptr) continue;
        // One that has slowed below the sweep's threshold since needs no contact ahead.
        if ((body->getLinearVelocity() * timeStep).length2() <= body->getCcdSquareMotionThreshold()) continue;
        Predict(*body, timeStep, predicted);
        const btVector3& from = body->getWorldTransform().getOrigin();
        const ShapeSweep sweep = Sweep(*this, body, *swept, predicted.getOrigin());
        if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1) continue;
        const btCollisionObject* other = sweep.m_hitCollisionObject;
        const btVector3 travel = (predicted.getOrigin() - from) * sweep.m_closestHitFraction;
        const btVector3 onOther = sweep.m_hitPointWorld;
        const btVector3 onBody = onOther - travel;
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, other);
        m_predictiveManifolds.push_back(manifold);
        const btManifoldPoint point(body->getWorldTransform().invXform(onBody),
                                    other->getWorldTransform().invXform(onOther), sweep.m_hitNormalWorld,
                                    travel.dot(-sweep.m_hitNormalWorld));
        btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = gCalculateCombinedFrictionCallback(body, other);
        added.m_positionWorldOnA = onBody;
        added.m_positionWorldOnB = onOther;
    }
    parked_.resize(0);
}

// A body that touches nothing comes out of the solver with only its forces added, so only the
// bodies that take part are handed to it; the rest get the solver's own velocity write-back.
void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    groupManifolds_.resize(0);
    // Bodies a contact reaches carry this step's mark (Bullet leaves the third user index to us).
    touchMark_ = touchMark_ == std::numeric_limits<int>::max() ? 1 : touchMark_ + 1;
    btDispatcher* dispatcher = getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() > 0 && dispatcher->needsResponse(manifold->getBody0(), manifold->getBody1())) {
            groupManifolds_.push_back(manifold);
            const_cast<btCollisionObject*>(manifold->getBody0())->setUserIndex3(touchMark_);
            const_cast<btCollisionObject*>(manifold->getBody1())->setUserIndex3(touchMark_);
        }
    }
    // With nothing touching and no joints, the solver would only add each body's forces.
    // (Spinning bodies with gyroscopic torque, none of ours, need it whatever they touch.)
    bool nothingToSolve = groupManifolds_.size() == 0 && m_constraints.size() == 0;
    for (int i = 0; nothingToSolve && i < m_nonStaticRigidBodies.size(); ++i) {
        if (Gyroscopic(*m_nonStaticRigidBodies[i])) nothingToSolve = false;
    }
    groupBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (!nothingToSolve && TakesPart(*body)) {
            groupBodies_.push_back(body);
            continue;
        }
        WriteBack(*body, info.m_timeStep);
    }
    if (nothingToSolve) return;
    m_constraintSolver->prepareSolve(groupBodies_.size(), groupManifolds_.size());
    m_constraintSolver->solveGroup(groupBodies_.size() ? &groupBodies_[0] : nullptr, groupBodies_.size(),
                                   groupManifolds_.size() ? &groupManifolds_[0] : nullptr, groupManifolds_.size(),
                                   m_constraints.size() ? &m_constraints[0] : nullptr, m_constraints.size(), info,
                                   m_debugDrawer, m_dispatcher1);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

bool DynamicsWorld::TakesPart(const btRigidBody& body) const {
    return m_constraints.size() > 0 || Gyroscopic(body) || body.getUserIndex3() == touchMark_;
}

// As Bullet's, with the damping factor pow(1 - damping, dt) remembered instead of computed
// twice per body per step; an undamped velocity is left alone (pow gives exactly 1 there).
// Bullet also predicts each body's pose here, but only its swept boxes and motion states read
// that prediction, both unused: integrateTransforms sets the pose for good.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (const btScalar linear = body->getLinearDamping(); linear != 0) {
            body->setLinearVelocity(body->getLinearVelocity() * DampingFactor(linear, timeStep));
        }
        // A zero spin stays the same zero, to its sign, under the damping factor (never negative).
        if (const btScalar angular = body->getAngularDamping(); angular != 0 && !body->getAngularVelocity().isZero()) {
            body->setAngularVelocity(body->getAngularVelocity() * DampingFactor(angular, timeStep));
        }
    }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btScalar ccd = body->getCcdSquareMotionThreshold();
        if (body->getAngularVelocity().isZero()) {
            // Most of the traffic: only the origin moves (as Predict and Proceed would move it), unless
            // the move is long enough to be swept.
            btTransform& pose = body->getWorldTransform();
            const btVector3 to = pose.getOrigin() + body->getLinearVelocity() * timeStep;
            if (ccd == 0 || !(ccd < (to - pose.getOrigin()).length2()) || sweptShapeOf_(*body) == nullptr) {
                pose.setOrigin(to);
                continue;
            }
        }
        Predict(*body, timeStep, predicted);
        const btScalar motion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
        const btConvexShape* swept = sweptShapeOf_(*body);
        if (ccd != 0 && ccd < motion && swept) {
            const ShapeSweep sweep = Sweep(*this, body, *swept, predicted.getOrigin());
            if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
                body->setHitFraction(sweep.m_closestHitFraction);
                Predict(*body, timeStep * body->getHitFraction(), predicted);
                body->setHitFraction(0);
                parked_.push_back(body);
            }
        }
        Proceed(*body, predicted, body->getAngularVelocity().isZero());
    }
}

}
