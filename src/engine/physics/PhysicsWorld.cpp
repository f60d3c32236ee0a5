#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Time.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DynamicsWorld.h"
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

// Before main, and so before any Bullet object exists (see BulletAllocator).
[[maybe_unused]] const bool kBulletPooled = (BulletAllocator::Install(), true);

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

// Bullet's solver with its working arrays sized at load: they only ever grow, and each new
// largest step (a pile-up's contacts, one more body in a group) would reach the heap mid-run.
struct ReservedSolver final : btSequentialImpulseConstraintSolver {
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContacts * 2);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(kContacts * 2);
    }
    // A run holds about 40 bodies, with a few dozen contact points at its busiest.
    static constexpr int kBodies = 256;
    static constexpr int kContacts = 256;
};

// The dispatcher's list of manifolds, sized at load for as many touching pairs.
struct ReservedDispatcher final : btCollisionDispatcher {
    ReservedDispatcher(btCollisionConfiguration* configuration, int manifolds) : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(manifolds);
    }
};

// What a pair's collision algorithm reports of its manifolds: one at most for the pairs asked.
btManifoldArray& ManifoldScratch() {
    static btManifoldArray manifolds;
    return manifolds;
}

// Two boxes that the broadphase holds apart (their boxes there carry the contact threshold) cannot
// touch, and a manifold without points has none to refresh: Bullet's box test would find nothing
// and change nothing, so it is not run. A pair met for the first time still goes Bullet's way,
// which makes its algorithm and manifold in Bullet's own order.
bool BoxesApart(const btBroadphasePair& pair) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    if (TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                             pair.m_pProxy1->m_aabbMax)) {
        return false;
    }
    btManifoldArray& manifolds = ManifoldScratch();
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) return false;
    }
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm && BoxesApart(pair)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's pair cache grows its array and hash tables only as pairs arrive, which a crowded road
// does mid-run. Adding that many pairs once, before any body exists, and removing them again grows
// them ahead; the cache is left empty, so the order pairs are later kept and visited in is as ever.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(pairs) + 1);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    for (std::size_t i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (std::size_t i = 1; i < proxies.size(); ++i) cache.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
}

// The shape a fast body sweeps: its own, or a hull of its box placed off its centre (see PhysicsBody).
const btConvexShape* SweptShapeOfBody(const btRigidBody& body) {
    const auto* owner = static_cast<const PhysicsBody*>(body.getUserPointer());
    return owner ? owner->SweptShape() : nullptr;
}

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
    // A crowded road's touching pairs and the overlaps around them.
    static constexpr int kPairs = 1024;
    ReservedDispatcher dispatcher{&configuration, kPairs};
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration, &SweptShapeOfBody};
    PairFilter filter;
    mutable btSphereShape sweepSphere{1.0};
    // The sweep's starting sphere, for the overlap test: never in the world.
    mutable btCollisionObject startSphere;
    ContactTracker tracker;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // About two small blocks per touching pair and a few per query's stack.
    BulletAllocator::Reserve(128);
    ReservePairs(*impl_->world.getPairCache(), impl_->dispatcher, Impl::kPairs);
    ManifoldScratch().reserve(4);
    impl_->dispatcher.setNearCallback(&NearCallback);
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

void PhysicsWorld::Shift(glm::dvec3 offset) {
    for (PhysicsBody* body : bodies_) body->Shift(offset);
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

void PhysicsWorld::Raycasts(std::span<const Ray> rays, LayerMask mask,
                            std::span<std::optional<RaycastHit>> hits) const {
    // A batch at a time, on the stack.
    constexpr std::size_t kBatch = 16;
    RayQuery::Segment segments[kBatch];
    RayQuery::Hit found[kBatch];
    std::size_t index[kBatch];
    float lengths[kBatch];
    const std::size_t count = std::min(rays.size(), hits.size());
    for (std::size_t start = 0; start < count;) {
        std::size_t n = 0;
        for (; start < count && n < kBatch; ++start) {
            hits[start].reset();
            glm::vec3 direction = rays[start].direction;
            float length = rays[start].length;
            if (!PrepareCast(rays[start].origin, direction, length)) continue;
            segments[n] = {ToBt(rays[start].origin), ToBt(rays[start].origin) + ToBt(direction) * btScalar(length)};
            index[n] = start;
            lengths[n] = length;
            ++n;
        }
        RayQuery::ClosestEach(impl_->world, impl_->broadphase, std::span(segments, n), &InCastMask, &mask.value,
                              std::span(found, n));
        for (std::size_t i = 0; i < n; ++i) {
            if (found[i].object == nullptr) continue;
            auto* body = static_cast<PhysicsBody*>(found[i].object->getUserPointer());
            hits[index[i]] = RaycastHit{body, body ? body->Owner() : nullptr, ToGlm(found[i].point),
                                        ToGlm(found[i].normal), static_cast<float>(found[i].fraction) * lengths[i]};
        }
    }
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
    // At most one hit per body: a kept vector stops growing once it has seen them all.
    hits.reserve(bodies_.size());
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
        const RaycastHit hit{body, body ? body->Owner() : nullptr, ToGlm(point), start.against, 0.0f};
        SweepCallback::Add(start.hits, hit);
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
