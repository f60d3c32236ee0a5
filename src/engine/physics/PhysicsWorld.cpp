#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Time.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/OverlapQuery.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayQuery.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::Engine {

using namespace BulletMath;

namespace {

std::uint32_t GroupOf(const btBroadphaseProxy* proxy) {
    return static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
}
std::uint32_t MaskOfProxy(const btBroadphaseProxy* proxy) {
    return static_cast<std::uint32_t>(proxy->m_collisionFilterMask);
}

// Layer filtering both ways, and no pair at all between two bodies that cannot move by physics:
// custom groups drop Bullet's own static-static exclusion, and road pieces would pair up.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((GroupOf(a) & MaskOfProxy(b)) == 0 || (GroupOf(b) & MaskOfProxy(a)) == 0) return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
    }
};

// Casts see a body when its layer is in the cast's mask, whatever the body's own mask says.
bool InCastMask(const btBroadphaseProxy& proxy, const void* mask) {
    return (GroupOf(&proxy) & *static_cast<const std::uint32_t*>(mask)) != 0;
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(std::uint32_t mask, bool all, std::vector<RaycastHit>* hits, float length)
        : mask_(mask), all_(all), hits_(hits), length_(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (GroupOf(proxy) & mask_) != 0; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        auto* body = static_cast<PhysicsBody*>(result.m_hitCollisionObject->getUserPointer());
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit{body, body ? body->Owner() : nullptr, ToGlm(result.m_hitPointLocal), ToGlm(normal),
                       static_cast<float>(result.m_hitFraction) * length_};
        if (!all_) {
            m_closestHitFraction = result.m_hitFraction;
            closest_ = hit;
            return result.m_hitFraction;
        }
        Add(*hits_, hit);
        return m_closestHitFraction;
    }
    // A compound reports each child it touches: keep the nearest per body.
    static void Add(std::vector<RaycastHit>& hits, const RaycastHit& hit) {
        for (RaycastHit& known : hits) {
            if (known.body == hit.body) {
                if (hit.distance < known.distance) known = hit;
                return;
            }
        }
        hits.push_back(hit);
    }
    std::uint32_t mask_;
    bool all_;
    std::vector<RaycastHit>* hits_;
    float length_;
    RaycastHit closest_;
};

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
void Predict(btRigidBody& body, btScalar dt, btTransform& predicted) {
    if (body.getAngularVelocity().isZero()) {
        predicted.setBasis(body.getWorldTransform().getBasis());
        predicted.setOrigin(body.getWorldTransform().getOrigin() + body.getLinearVelocity() * dt);
        return;
    }
    body.predictIntegratedTransform(dt, predicted);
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

struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A handful of damping values are in use; each factor is computed once per step length.
    btScalar DampingFactor(btScalar damping, btScalar timeStep) {
        for (int i = 0; i < dampingCount_; ++i) {
            if (damping_[i].damping == damping && damping_[i].timeStep == timeStep) return damping_[i].factor;
        }
        const btScalar factor = btPow(btScalar(1) - damping, timeStep);
        const int slot = dampingCount_ < kDampingSlots ? dampingCount_++ : (dampingNext_++ % kDampingSlots);
        damping_[slot] = {damping, timeStep, factor};
        return factor;
    }

    struct Damping {
        btScalar damping;
        btScalar timeStep;
        btScalar factor;
    };
    static constexpr int kDampingSlots = 8;
    Damping damping_[kDampingSlots] = {};
    int dampingCount_ = 0;
    int dampingNext_ = 0;

    // A body leaving the world takes its predicted contacts with it: nothing else owns them.
    void ForgetPredicted(const btCollisionObject* object) {
        for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
            btPersistentManifold* manifold = m_predictiveManifolds[i];
            if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
            m_dispatcher1->releaseManifold(manifold);
            m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
            m_predictiveManifolds.pop_back();
        }
        parked_.remove(const_cast<btRigidBody*>(btRigidBody::upcast(object)));
    }

    // As Bullet's, with the box of a box shape worked out here instead of through two calls per
    // body; the traffic is all boxes. Other shapes, and anything out of the ordinary, go Bullet's way.
    void updateAabbs() override {
        if (getDispatchInfo().m_useContinuous) return btDiscreteDynamicsWorld::updateAabbs();
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            const btCollisionShape* shape = object->getCollisionShape();
            if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                updateSingleAabb(object);
                continue;
            }
            const auto* box = static_cast<const btBoxShape*>(shape);
            btVector3 aabbMin, aabbMax;
            btTransformAabb(box->getHalfExtentsWithoutMargin(), box->getMargin(), object->getWorldTransform(), aabbMin,
                            aabbMax);
            aabbMin -= threshold;
            aabbMax += threshold;
            if (!object->isStaticObject() && !((aabbMax - aabbMin).length2() < btScalar(1e12))) {
                updateSingleAabb(object);  // Bullet takes a body gone out of bounds out of the simulation
                continue;
            }
            m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), aabbMin, aabbMax, m_dispatcher1);
        }
    }

protected:
    // As Bullet's. A body awake and moving comes out of Bullet's steps for it awake with its rest
    // time cleared (it passes through state 0 on the way), which is all this does for one.
    void updateActivationState(btScalar timeStep) override {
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

    // No body here has a motion state (poses are copied to the scene by PhysicsScene), so Bullet's
    // pass over the bodies would only find that out for each of them.
    void synchronizeMotionStates() override {}

    // As Bullet's, over the bodies that can be kinematic instead of every collision object.
    void saveKinematicState(btScalar timeStep) override {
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
    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        btTransform predicted;
        for (int i = 0; i < parked_.size(); ++i) {
            btRigidBody* body = parked_[i];
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            const btConvexShape* swept = SweptShapeOf(*body);
            if (body->getCcdSquareMotionThreshold() == 0 || swept == nullptr) continue;
            // One that has slowed below the sweep's threshold since needs no contact ahead.
            if ((body->getLinearVelocity() * timeStep).length2() <= body->getCcdSquareMotionThreshold()) continue;
            Predict(*body, timeStep, predicted);
            const btVector3& from = body->getWorldTransform().getOrigin();
            const ShapeSweep sweep = Sweep(body, *swept, predicted.getOrigin());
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

    static const btConvexShape* SweptShapeOf(const btRigidBody& body) {
        const auto* owner = static_cast<const PhysicsBody*>(body.getUserPointer());
        return owner ? owner->SweptShape() : nullptr;
    }

    // The body's swept shape moved, unturned, from where it is to `to`: the first thing it meets.
    ShapeSweep Sweep(btRigidBody* body, const btConvexShape& shape, const btVector3& to) {
        const btTransform& from = body->getWorldTransform();
        ShapeSweep sweep(body, from.getOrigin(), to, getBroadphase()->getOverlappingPairCache(), getDispatcher());
        const btTransform end(from.getBasis(), to);
        convexSweepTest(&shape, from, end, sweep, getDispatchInfo().m_allowedCcdPenetration);
        return sweep;
    }

    // Bodies whose sweep stopped them short in the last step: only they can be parked against what
    // they touched, so only they need a contact ahead of the next.
    btAlignedObjectArray<btRigidBody*> parked_;

    // One solver group for every moving body: with a few dozen of them, sorting bodies into islands
    // each step costs more than solving them together. Without islands nothing falls asleep.
    // A body that touches nothing comes out of the solver with only its forces added, so only the
    // bodies that take part are handed to it; the rest get the solver's own velocity write-back.
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override {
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

    // What the solver writes back to a body no contact or joint moved: its velocities plus what its
    // forces add in the step, summed in the solver's own order (so even a zero keeps its sign).
    static void WriteBack(btRigidBody& body, btScalar dt) {
        const btVector3 none(0, 0, 0);
        body.setLinearVelocity((body.getLinearVelocity() + none) + body.getTotalForce() * body.getInvMass() * dt);
        body.setAngularVelocity((body.getAngularVelocity() + none) +
                                body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt);
    }

    // A spinning body whose gyroscopic torque Bullet works out (none of ours: the flags are off).
    static bool Gyroscopic(const btRigidBody& body) {
        constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                    BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        return (body.getFlags() & kGyroscopic) != 0 && !body.getAngularVelocity().isZero();
    }

    bool TakesPart(const btRigidBody& body) const {
        return m_constraints.size() > 0 || Gyroscopic(body) || body.getUserIndex3() == touchMark_;
    }

    btAlignedObjectArray<btCollisionObject*> groupBodies_;
    btAlignedObjectArray<btPersistentManifold*> groupManifolds_;
    int touchMark_ = 0;

    // As Bullet's, with the damping factor pow(1 - damping, dt) remembered instead of computed
    // twice per body per step; an undamped velocity is left alone (pow gives exactly 1 there).
    // Bullet also predicts each body's pose here, but only its swept boxes and motion states read
    // that prediction, both unused: integrateTransforms sets the pose for good.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            if (const btScalar linear = body->getLinearDamping(); linear != 0) {
                body->setLinearVelocity(body->getLinearVelocity() * DampingFactor(linear, timeStep));
            }
            if (const btScalar angular = body->getAngularDamping(); angular != 0) {
                body->setAngularVelocity(body->getAngularVelocity() * DampingFactor(angular, timeStep));
            }
        }
    }

    void integrateTransforms(btScalar timeStep) override {
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->setHitFraction(1);
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            Predict(*body, timeStep, predicted);
            const btScalar motion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
            const btConvexShape* swept = SweptShapeOf(*body);
            if (body->getCcdSquareMotionThreshold() != 0 && body->getCcdSquareMotionThreshold() < motion && swept) {
                const ShapeSweep sweep = Sweep(body, *swept, predicted.getOrigin());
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
};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Direction normalised and length capped, or false when the cast cannot be made.
bool PrepareCast(glm::vec3 origin, glm::vec3& direction, float& length) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(length) || length <= 0.0f) return false;
    const float d = glm::length(direction);
    if (d < 1e-12f) return false;
    direction /= d;
    length = std::min(length, PhysicsWorld::kMaxCastLength);
    return true;
}

}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    mutable btSphereShape sweepSphere{1.0};
    // The sweep's starting sphere, for the overlap test: never in the world.
    mutable btCollisionObject startSphere;
    ContactTracker tracker;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81, 0));
    // Overlaps are pushed apart by position only, never by added speed: a car that crashes into a
    // standing car stays against it instead of bouncing off and hitting it again.
    impl_->world.getSolverInfo().m_splitImpulse = 1;
    impl_->world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // The solver stops iterating once the velocity it still corrects is about a centimetre a second:
    // queued cars pushing each other settle in a few iterations instead of all ten.
    impl_->world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-4;
    // Fast bodies are swept by integrateTransforms below; Bullet's swept boxes would only make pairs early.
    impl_->world.getDispatchInfo().m_useContinuous = false;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Static bodies move only when code moves them, and that updates their box at once.
    impl_->world.setForceUpdateAllAabbs(false);
    // Leaves stretched along their motion: a car moving half a metre a step is not re-inserted every step.
    impl_->broadphase.setVelocityPrediction(1);
    impl_->startSphere.setCollisionShape(&impl_->sweepSphere);
    impl_->tracker.Reserve(256);
    SetContactGrace(kDefaultContactGrace);
    begins_.reserve(64);
    bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* body : bodies_) {
        if (body->destroyListener_) body->destroyListener_(body->destroyContext_);
        impl_->world.removeRigidBody(body->Native());
        delete body;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() { return impl_->world; }

PhysicsBody* PhysicsWorld::CreateBody(const BodySettings& settings, glm::vec3 position, glm::quat rotation,
                                      SceneObject* owner) {
    auto* body = new PhysicsBody(*this, nextId_++, settings, position, rotation, owner);
    body->index_ = bodies_.size();
    bodies_.push_back(body);
    AddBodyToWorld(*body);
    return body;
}

void PhysicsWorld::AddBodyToWorld(PhysicsBody& body) {
    const int group = static_cast<int>(LayerMask::Of(body.Layer()).value);
    const int mask = static_cast<int>(matrix_.MaskOf(body.Layer()).value);
    impl_->world.addRigidBody(body.Native(), group, mask);
    if (body.Native()->getFlags() & BT_DISABLE_WORLD_GRAVITY) body.Native()->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::RemoveBodyFromWorld(PhysicsBody& body) {
    impl_->world.ForgetPredicted(body.Native());
    impl_->world.removeRigidBody(body.Native());
}

void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (body == nullptr) return;
    if (body->destroyListener_) body->destroyListener_(body->destroyContext_);
    for (ContactEvent& event : begins_) {
        if (event.a == body || event.b == body) event.a = event.b = nullptr;
    }
    RemoveBodyFromWorld(*body);
    const std::size_t index = body->index_;
    bodies_[index] = bodies_.back();
    bodies_[index]->index_ = index;
    bodies_.pop_back();
    delete body;
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
    if (matrix == matrix_) return;
    matrix_ = matrix;
    for (PhysicsBody* body : bodies_) {
        RemoveBodyFromWorld(*body);
        AddBodyToWorld(*body);
    }
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity)) return;
    impl_->world.setGravity(ToBt(gravity));
    for (PhysicsBody* body : bodies_) {
        if (body->Native()->getFlags() & BT_DISABLE_WORLD_GRAVITY) body->Native()->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Step() {
    // A static body's velocity never changes in a step: it is read where a contact needs it.
    for (PhysicsBody* body : bodies_) {
        if (body->IsStatic()) continue;
        body->preStepVelocity_ = ToGlmD(body->Native()->getLinearVelocity());
        body->preStepAngular_ = ToGlmD(body->Native()->getAngularVelocity());
    }
    begins_.clear();
    const btScalar dt = Time::FixedDeltaTime();
    impl_->world.stepSimulation(dt, 0, dt);
    ++steps_;

    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Points within the margin that neither overlap nor push are near misses.
            if (point.getDistance() > 0 && point.getAppliedImpulse() <= 0) continue;
            auto* a = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
            auto* b = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
            if (a == nullptr || b == nullptr) break;
            const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5;
            auto preStepVelocityAt = [&](const PhysicsBody* body) {
                const btVector3 r = where - body->Native()->getCenterOfMassPosition();
                const btRigidBody& native = *body->Native();
                if (body->IsStatic()) return native.getLinearVelocity() + native.getAngularVelocity().cross(r);
                return ToBt(body->preStepVelocity_) + ToBt(body->preStepAngular_).cross(r);
            };
            const btVector3 relative = preStepVelocityAt(a) - preStepVelocityAt(b);
            impl_->tracker.Touch(ContactTracker::MakeKey(a->Id(), b->Id()),
                                 ContactEvent{a, b, ToGlm(where), static_cast<float>(relative.length())});
            break;
        }
    }
    impl_->tracker.Finish(begins_);
}

void PhysicsWorld::SetContactGrace(float seconds) {
    const float dt = Time::FixedDeltaTime();
    impl_->tracker.SetGraceSteps(std::isfinite(seconds) && seconds > 0.0f ? static_cast<int>(std::lround(seconds / dt)) : 0);
}

int PhysicsWorld::TouchingPairCount() const { return static_cast<int>(impl_->tracker.TouchingPairs()); }

int PhysicsWorld::ManifoldCount() const { return impl_->dispatcher.getNumManifolds(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                                                LayerMask mask) const {
    if (!PrepareCast(origin, direction, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin) + ToBt(direction) * btScalar(length);
    RayQuery::Hit hit;
    if (!RayQuery::Closest(impl_->world, from, to, &InCastMask, &mask.value, hit)) return std::nullopt;
    auto* body = static_cast<PhysicsBody*>(hit.object->getUserPointer());
    return RaycastHit{body, body ? body->Owner() : nullptr, ToGlm(hit.point), ToGlm(hit.normal),
                      static_cast<float>(hit.fraction) * length};
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float length,
                                                   LayerMask mask) const {
    if (!PrepareCast(origin, direction, length) || !(radius > 0.0f) || !std::isfinite(radius)) return std::nullopt;
    SweepCallback callback(mask.value, false, nullptr, length);
    impl_->sweepSphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin) + ToBt(direction) * btScalar(length));
    impl_->world.convexSweepTest(&impl_->sweepSphere, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    return callback.closest_;
}

void PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float length, LayerMask mask,
                                 std::vector<RaycastHit>& hits) const {
    hits.clear();
    if (!PrepareCast(origin, direction, length) || !(radius > 0.0f) || !std::isfinite(radius)) return;
    impl_->sweepSphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin) + ToBt(direction) * btScalar(length));
    // Bullet's sweep leaves out what the starting sphere already overlaps: those come first, at 0.
    impl_->startSphere.setWorldTransform(from);
    struct Start {
        std::vector<RaycastHit>& hits;
        glm::vec3 against;
    } start{hits, -direction};
    auto found = [](const btCollisionObject& object, const btVector3& point, void* context) {
        auto& start = *static_cast<Start*>(context);
        auto* body = static_cast<PhysicsBody*>(object.getUserPointer());
        SweepCallback::Add(start.hits, RaycastHit{body, body ? body->Owner() : nullptr, ToGlm(point), start.against, 0.0f});
    };
    OverlapQuery::Sphere(impl_->world, impl_->startSphere, &InCastMask, &mask.value, found, &start);
    SweepCallback callback(mask.value, true, &hits, length);
    impl_->world.convexSweepTest(&impl_->sweepSphere, from, to, callback);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.body->Id() < y.body->Id();
    });
}

}
