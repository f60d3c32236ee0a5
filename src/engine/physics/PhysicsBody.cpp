/*
 * Builds a Bullet rigid body from BodySettings and translates between the owner's origin, which
 * callers use, and the centre of mass, which Bullet uses. The constructor checks the settings,
 * makes the shapes, creates the body and ends with ApplyFlags. Later changes of layer, mass,
 * gravity, inertia or kinematic state go through Readd, which takes the body out of the world,
 * updates it and puts it back. Pose and velocity changes act on the Bullet body directly and wake
 * it where needed, except Shift, which leaves sleep alone.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

using namespace BulletMath;

namespace {

// A body with no shape still needs one for Bullet; a tiny sphere keeps it inert but valid.
constexpr float kNoShapeRadius = 0.01f;  // m
// Moves per step above this (m) use the swept test; slower bodies cannot pass through anything.
constexpr float kCcdMotionThreshold = 0.5f;
// m a fast box's swept hull stays inside the box it collides with.
constexpr float kSweepInset = 0.03f;

// NaN, infinity, zero and negative values are logged and replaced by the fallback, so that Bullet
// is not handed a degenerate shape.
float Positive(float value, float fallback, const char* what) {
    if (std::isfinite(value) && value > 0.0f) return value;
    Log::Error("collider {} {} is not a positive number; using {}", what, value, fallback);
    return fallback;
}

glm::vec3 Positive(glm::vec3 v, const char* what) {
    // Each axis is checked alone: (1, 0, 2) becomes (1, 0.01, 2).
    return {Positive(v.x, 0.01f, what), Positive(v.y, 0.01f, what), Positive(v.z, 0.01f, what)};
}

// `placed`: the shape sits in a compound that carries its placement; otherwise a plane carries it.
btCollisionShape* MakeShape(const ColliderShape& s, bool placed) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return new btBoxShape(ToBt(Positive(s.halfExtents, "half extent")));
        case ColliderShape::Kind::Sphere: return new btSphereShape(Positive(s.radius, 0.01f, "radius"));
        case ColliderShape::Kind::Capsule: {
            const float r = Positive(s.radius, 0.01f, "radius");
            // Bullet wants the distance between the cap centres, not the full height. Radius 0.5
            // and height 2 give 1; a height below the diameter gives 0, which is a sphere.
            const float between = std::max(0.0f, Positive(s.height, 0.01f, "height") - 2.0f * r);
            if (s.axis == 0) return new btCapsuleShapeX(r, between);
            if (s.axis == 2) return new btCapsuleShapeZ(r, between);
            return new btCapsuleShape(r, between);
        }
        case ColliderShape::Kind::Plane: {
            if (placed) return new btStaticPlaneShape(btVector3(0, 1, 0), 0);
            // Without a compound the placement goes into the plane equation n·p = c. An unrotated
            // plane centred at (3, 2, 0) gets the normal (0, 1, 0) and the constant 2.
            const btVector3 n = quatRotate(ToBt(s.rotation), btVector3(0, 1, 0));
            return new btStaticPlaneShape(n, n.dot(ToBt(s.center)));
        }
    }
    // Reached only when kind holds none of the listed values; the caller still gets a valid shape
    // to own.
    return new btSphereShape(0.5);
}

// The smallest half size of a shape: the swept sphere of continuous collision must fit inside.
float SmallestHalfSize(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        case ColliderShape::Kind::Sphere:
        // The radius is a capsule's thinnest half size whatever its height, since the height is at
        // least the diameter once the shape is built.
        case ColliderShape::Kind::Capsule: return s.radius;
        case ColliderShape::Kind::Plane: return 0.0f;
    }
    return 0.0f;
}

// A lone collider that sits off the centre of mass: the box Bullet collides with sits in a compound
// that carries its placement (box against box is Bullet's cheapest exact test), and a convex hull of
// the same box, placement built in, is what the fast body sweeps (a compound cannot be swept).
// Other shapes become convex shapes with the placement built in, used for both.
struct PlacedShape {
    // What the body collides with; PhysicsBody takes ownership of it.
    btCollisionShape* shape = nullptr;
    btCollisionShape* child = nullptr;  // owned by the body beside the compound
    // The same object as `shape` for round colliders and for a box that needs no placement, a
    // separate hull for a displaced box, and null for a plane.
    btConvexShape* swept = nullptr;
};

PlacedShape MakePlacedShape(const ColliderShape& s, glm::vec3 centerOfMass) {
    const glm::vec3 offset = s.center - centerOfMass;
    // True when the collider needs no placement at all: it sits on the centre of mass and has
    // exactly the identity rotation. The plain Bullet shape is then enough.
    const bool placed = offset == glm::vec3(0.0f) && s.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (placed || s.kind == ColliderShape::Kind::Plane) {
        ColliderShape local = s;
        local.center = offset;
        btCollisionShape* shape = MakeShape(local, false);
        // A plane is not convex in Bullet's terms, so it gets no swept shape.
        return {shape, nullptr, shape->isConvex() ? static_cast<btConvexShape*>(shape) : nullptr};
    }
    const btQuaternion q = ToBt(glm::normalize(s.rotation));
    const btVector3 o = ToBt(offset);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = Positive(s.halfExtents, "half extent");
            auto* box = new btBoxShape(ToBt(half));
            // The compound has one child, so Bullet's tree for finding children is switched off
            // and room for one is reserved.
            auto* compound = new btCompoundShape(false, 1);
            compound->addChildShape(btTransform(q, o), box);
            // The hull's margin lies outside its points: pull the corners in by it. The hull is also
            // a little smaller than the box: box against box reports a contact only once the boxes
            // overlap, so a sweep that parked the body exactly at the touch would keep it there,
            // touching nothing, step after step.
            const float margin = std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z}));
            // With half extents (1, 0.5, 2) the margin is 0.04 and the inset 0.07, so the hull
            // with its margin ends 0.03 inside each face. The quarter limits keep the inset to at
            // most half of the smallest half extent, so the corners of a thin box cannot cross
            // over.
            const float inset = margin + std::min(kSweepInset, 0.25f * std::min({half.x, half.y, half.z}));
            auto* hull = new btConvexHullShape();
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose the signs of x, y and z: i = 5 gives (+, -, +).
                const btVector3 corner((i & 1 ? 1 : -1) * (half.x - inset), (i & 2 ? 1 : -1) * (half.y - inset),
                                       (i & 4 ? 1 : -1) * (half.z - inset));
                // Passing false puts off the bounds update, which recalcLocalAabb then does once
                // for all eight points.
                hull->addPoint(o + quatRotate(q, corner), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(margin);
            return {compound, box, hull};
        }
        case ColliderShape::Kind::Sphere: {
            const btScalar radius = Positive(s.radius, 0.01f, "radius");
            // A multi-sphere of one sphere can carry an offset, which btSphereShape cannot. The
            // rotation is left out because it does not change a sphere.
            auto* sphere = new btMultiSphereShape(&o, &radius, 1);
            return {sphere, nullptr, sphere};
        }
        case ColliderShape::Kind::Capsule: {
            const btScalar radius = Positive(s.radius, 0.01f, "radius");
            // Distance from the capsule's middle to each cap centre: height 2 and radius 0.5 give
            // 0.5. At 0 both ends fall together and the shape is a sphere.
            const float half = std::max(0.0f, 0.5f * Positive(s.height, 0.01f, "height") - static_cast<float>(radius));
            btVector3 axis(0, 0, 0);
            axis[std::clamp(s.axis, 0, 2)] = half;
            const btVector3 ends[2] = {o + quatRotate(q, axis), o - quatRotate(q, axis)};
            const btScalar radii[2] = {radius, radius};
            auto* capsule = new btMultiSphereShape(ends, radii, 2);
            return {capsule, nullptr, capsule};
        }
        // Planes have returned above; the case only completes the switch.
        case ColliderShape::Kind::Plane: break;
    }
    auto* fallback = new btSphereShape(kNoShapeRadius);
    return {fallback, nullptr, fallback};
}

// Works on the raw sizes, before Positive has corrected them, so the result may be zero, negative
// or NaN; CentreOf filters those out.
float Volume(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere: return 4.18879f * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            return 4.18879f * s.radius * s.radius * s.radius +
                   3.14159f * s.radius * s.radius * std::max(0.0f, s.height - 2.0f * s.radius);
        case ColliderShape::Kind::Plane: return 0.0f;
    }
    return 0.0f;
}

// Where the centre of mass lies when the body does not say: the colliders' centre by volume.
glm::vec3 CentreOf(const std::vector<ColliderShape>& shapes) {
    // One collider needs no weighting, so its centre counts even when its volume is unusable. A
    // plane has no middle, so the owner's origin is used.
    if (shapes.size() == 1) return shapes[0].kind == ColliderShape::Kind::Plane ? glm::vec3(0.0f) : shapes[0].center;
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const ColliderShape& s : shapes) {
        const float v = Volume(s);
        // Written as a negated comparison so that NaN is skipped too. Planes, with volume 0, drop
        // out here.
        if (!(v > 0.0f) || !std::isfinite(v)) continue;
        sum += s.center * v;
        total += v;
    }
    // Volume 8 at x = 0 and volume 24 at x = 4 give x = 96 / 32 = 3. Where colliders overlap, the
    // shared part counts once for each. With no usable volume the centre is the owner's origin.
    return total > 0.0f ? sum / total : glm::vec3(0.0f);
}

bool HasPlane(const BodySettings& settings) {
    return std::any_of(settings.shapes.begin(), settings.shapes.end(),
                       [](const ColliderShape& s) { return s.kind == ColliderShape::Kind::Plane; });
}


}

// Creates the Bullet body and its shapes but does not add them to the Bullet world. Unusable
// settings are logged and replaced rather than refused: a layer is clamped to 0..31 and a bad mass
// becomes 0.
PhysicsBody::PhysicsBody(PhysicsWorld& world, std::uint32_t id, const BodySettings& settings, glm::vec3 position,
                         glm::quat rotation, SceneObject* owner)
    : world_(world),
      id_(id),
      owner_(owner),
      layer_(std::clamp(settings.layer, 0, 31)),
      mass_(std::isfinite(settings.mass) && settings.mass > 0.0f ? settings.mass : 0.0f),
      kinematic_(settings.kinematic),
      useGravity_(settings.useGravity),
      ccd_(settings.continuousCollision),
      ccdRadius_(0.0f),
      centerOfMass_(settings.centerOfMass ? *settings.centerOfMass : CentreOf(settings.shapes)) {
    if (settings.layer != layer_) Log::Error("body layer {} is out of range 0..31; using {}", settings.layer, layer_);
    if (!(std::isfinite(settings.mass) && settings.mass >= 0.0f)) {
        Log::Error("body mass {} is not a number of 0 or more; the body is static", settings.mass);
    }
    // One plane among the colliders is enough to take the mass from the whole body. This must
    // happen before the inertia is worked out below.
    if (mass_ > 0.0f && HasPlane(settings)) {
        Log::Error("a plane collider cannot move; the body of mass {} is static", mass_);
        mass_ = 0.0f;
    }
    // A single NaN or infinite component makes the sum non-finite, so one test covers all three.
    // The same trick is used for the vectors and quaternions below.
    if (!std::isfinite(centerOfMass_.x + centerOfMass_.y + centerOfMass_.z)) centerOfMass_ = glm::vec3(0.0f);

    if (settings.shapes.size() == 1) {
        const PlacedShape placed = MakePlacedShape(settings.shapes[0], centerOfMass_);
        shape_ = placed.shape;
        // Where shape and swept are one object it must not go into children_ as well, or the
        // destructor would delete it twice.
        sweptShape_ = placed.swept;
        if (placed.child) children_.push_back(placed.child);
        // A hull kept only for sweeping belongs to the body too.
        if (placed.swept && static_cast<btCollisionShape*>(placed.swept) != placed.shape) {
            children_.push_back(placed.swept);
        }
    } else if (settings.shapes.empty()) {
        shape_ = new btSphereShape(kNoShapeRadius);
    } else {
        if (ccd_) Log::Warn("continuous collision works on bodies of one collider; a body of {} has none",
                            settings.shapes.size());
        auto* compound = new btCompoundShape(true, static_cast<int>(settings.shapes.size()));
        for (const ColliderShape& s : settings.shapes) {
            // The compound carries the placement, so the child is made without it. Bullet does not
            // delete a compound's children; children_ keeps them for the destructor.
            btCollisionShape* child = MakeShape(s, true);
            children_.push_back(child);
            compound->addChildShape(btTransform(ToBt(s.rotation), ToBt(s.center - centerOfMass_)), child);
        }
        shape_ = compound;
    }
    // Box half extents (0.9, 0.5, 2) give 0.5 here and a swept radius of 0.35 after the scaling.
    // With several colliders the largest of their smallest half sizes counts.
    for (const ColliderShape& s : settings.shapes) ccdRadius_ = std::max(ccdRadius_, SmallestHalfSize(s));
    // Smaller than the body, so the sweep does not stop it short of what it really touches.
    ccdRadius_ *= 0.7f;

    btVector3 inertia(0, 0, 0);
    // A kinematic body has mass 0 for Bullet, while mass_ keeps the real value for when it stops
    // being kinematic.
    const float mass = kinematic_ ? 0.0f : mass_;
    if (mass > 0.0f) shape_->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the pose is read from and written to the body's world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_, inertia);
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    info.m_linearDamping = std::clamp(settings.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(settings.angularDamping, 0.0f, 1.0f);
    const btQuaternion q = ToBt(glm::normalize(rotation));
    // Bullet's transform sits at the centre of mass. An unrotated body at (10, 0, 0) with its
    // centre at (0, 1, 0) starts at (10, 1, 0). Position() undoes this step.
    info.m_startWorldTransform = btTransform(q, ToBt(position) + quatRotate(q, ToBt(centerOfMass_)));
    body_ = new btRigidBody(info);
    body_->setUserPointer(this);
    // Gyroscopic torque changes nothing a car game can see and costs a solve per body per step.
    body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body_->setLinearFactor(btVector3(settings.freezePosition.x ? 0 : 1, settings.freezePosition.y ? 0 : 1,
                                     settings.freezePosition.z ? 0 : 1));
    body_->setAngularFactor(btVector3(settings.freezeRotation.x ? 0 : 1, settings.freezeRotation.y ? 0 : 1,
                                      settings.freezeRotation.z ? 0 : 1));
    // Comes last because it needs body_, the final mass_ and ccdRadius_.
    ApplyFlags();
}

// The Bullet body goes before the shape it points to, and the compound before its children. Taking
// the body out of the world is not done here, so it must have happened already.
PhysicsBody::~PhysicsBody() {
    delete body_;
    delete shape_;
    for (btCollisionShape* child : children_) delete child;
}

// Brings Bullet's flags and sweep settings into line with the fields. It can be called again at
// any time, since each setting is either set or cleared.
void PhysicsBody::ApplyFlags() {
    // Bullet marks a body of mass 0 as static, and a kinematic body is given mass 0, so both bits
    // are cleared before the right one is chosen.
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (mass_ <= 0.0f) flags |= btCollisionObject::CF_STATIC_OBJECT;
    body_->setCollisionFlags(flags);
    // Bullet expects a kinematic body never to fall asleep, as its motion comes from code and not
    // from forces.
    if (kinematic_) body_->setActivationState(DISABLE_DEACTIVATION);
    int bodyFlags = body_->getFlags();
    body_->setFlags(useGravity_ ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    if (ccd_ && !IsStatic() && !kinematic_) {
        body_->setCcdMotionThreshold(kCcdMotionThreshold);
        body_->setCcdSweptSphereRadius(ccdRadius_);
    } else {
        // A threshold of 0 turns Bullet's own continuous collision off.
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
    }
}

// Zero is refused along with negative and non-finite values, because Bullet reads an inertia of 0
// as an axis that cannot be turned.
void PhysicsBody::SetInertiaScale(glm::vec3 scale) {
    if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f) || !std::isfinite(scale.x + scale.y + scale.z)) {
        Log::Error("inertia scale ({}, {}, {}) must be positive; left as it was", scale.x, scale.y, scale.z);
        return;
    }
    inertiaScale_ = scale;
    Readd();
}

// Bullet fixes a body's collision group and mask, and whether it counts as static, when the body
// is added. A change to any of these therefore needs the body out of the world first and back in
// afterwards.
void PhysicsBody::Readd() {
    world_.RemoveBodyFromWorld(*this);
    btVector3 inertia(0, 0, 0);
    const float mass = kinematic_ ? 0.0f : mass_;
    if (mass > 0.0f) shape_->calculateLocalInertia(mass, inertia);
    // The inertia has just been computed afresh from the shape, so scales do not pile up: setting
    // 2 twice still gives 2. Mass changes keep the scale for the same reason.
    inertia *= ToBt(inertiaScale_);
    body_->setMassProps(mass, inertia);
    body_->updateInertiaTensor();
    const bool neverSleeps = body_->getActivationState() == DISABLE_DEACTIVATION;
    // Must follow setMassProps, which marks a body of mass 0 as static, kinematic ones included.
    ApplyFlags();
    if (mass > 0.0f) body_->forceActivationState(neverSleeps ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    world_.AddBodyToWorld(*this);
}

void PhysicsBody::SetLayer(int layer) {
    // A bad layer is refused here and the old one kept, whereas the constructor clamps it.
    if (layer < 0 || layer > 31) {
        Log::Error("body layer {} is out of range 0..31; left on {}", layer, layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    Readd();
}

void PhysicsBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // The speed the body had is dropped, so that it does not carry over into motion driven by
    // code.
    if (kinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    Readd();
    if (!kinematic) body_->setActivationState(ACTIVE_TAG);
}

void PhysicsBody::SetMass(float mass) {
    if (!(std::isfinite(mass) && mass >= 0.0f)) {
        Log::Error("body mass {} is not a number of 0 or more; left at {}", mass, mass_);
        return;
    }
    if (mass == mass_) return;
    // Mass 0 makes the body static unless it is kinematic. On a kinematic body the new mass is
    // only stored and takes effect once the body is dynamic again.
    mass_ = mass;
    Readd();
}

glm::vec3 PhysicsBody::Position() const {
    const btTransform& t = body_->getWorldTransform();
    if (centerOfMass_ == glm::vec3(0.0f)) return ToGlm(t.getOrigin());
    // Takes the rotated centre of mass off Bullet's origin to get back to the owner's origin.
    return ToGlm(t.getOrigin() - t.getBasis() * ToBt(centerOfMass_));
}

glm::quat PhysicsBody::Rotation() const { return ToGlm(body_->getWorldTransform().getRotation()); }

glm::vec3 PhysicsBody::Forward() const {
    return ToGlm(quatRotate(body_->getWorldTransform().getRotation(), btVector3(0, 0, 1)));
}

void PhysicsBody::SetPosition(glm::vec3 position) { SetPose(position, Rotation()); }

// The position passes through floats on its way; Turn avoids that by staying in Bullet's own
// numbers.
void PhysicsBody::SetRotation(glm::quat rotation) { SetPose(Position(), rotation); }

void PhysicsBody::SetPose(glm::vec3 position, glm::quat rotation) {
    // A quaternion of almost no length is refused as well, because normalizing it would divide by
    // about zero.
    if (!std::isfinite(position.x + position.y + position.z) ||
        !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w) || glm::length(rotation) < 1e-6f) {
        Log::Error("body pose ({}, {}, {}) is not a finite placement; left where it was", position.x, position.y,
                   position.z);
        return;
    }
    const btQuaternion q = ToBt(glm::normalize(rotation));
    const btTransform t(q, ToBt(position) + quatRotate(q, ToBt(centerOfMass_)));
    body_->setWorldTransform(t);
    // The interpolation state is where Bullet measures a kinematic body's motion from: a teleport
    // must not read as velocity.
    body_->setInterpolationWorldTransform(t);
    body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
    body_->setInterpolationAngularVelocity(body_->getAngularVelocity());
    // Done at once, so that casts before the next step find the body in its new place.
    world_.Native().updateSingleAabb(body_);
    // A sleeping body moved into the air would otherwise hang there.
    if (!IsStatic()) body_->activate(true);
}

void PhysicsBody::Turn(glm::quat rotation) {
    if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w) || glm::length(rotation) < 1e-6f) {
        Log::Error("body rotation ({}, {}, {}, {}) is not a finite turn; left as it was", rotation.x, rotation.y,
                   rotation.z, rotation.w);
        return;
    }
    btTransform t = body_->getWorldTransform();
    const btVector3 offset = ToBt(centerOfMass_);
    // The owner's origin has to be taken while t still holds the old rotation; the centre of mass
    // is then swung around it. With the centre at (0, 0, 1) from the origin, a quarter turn that
    // takes +z to +x moves it to (1, 0, 0).
    const btVector3 origin = t.getOrigin() - t.getBasis() * offset;
    t.setRotation(ToBt(glm::normalize(rotation)));
    t.setOrigin(origin + t.getBasis() * offset);
    body_->setWorldTransform(t);
    if (IsStatic()) {
        world_.Native().updateSingleAabb(body_);
        return;
    }
    // A kinematic body's velocity is measured from the interpolation transform, so that moves
    // along and the turn does not read as spin.
    if (kinematic_) {
        body_->setInterpolationWorldTransform(t);
        body_->setInterpolationAngularVelocity(body_->getAngularVelocity());
    }
    body_->activate(true);
}

void PhysicsBody::Shift(glm::dvec3 offset) {
    btTransform t = body_->getWorldTransform();
    t.setOrigin(t.getOrigin() + ToBt(offset));
    body_->setWorldTransform(t);
    // Both transforms move by the same offset, so the difference between them, from which
    // kinematic motion is measured, stays the same.
    btTransform from = body_->getInterpolationWorldTransform();
    from.setOrigin(from.getOrigin() + ToBt(offset));
    body_->setInterpolationWorldTransform(from);
    world_.Native().updateSingleAabb(body_);
}

glm::vec3 PhysicsBody::Velocity() const { return ToGlm(body_->getLinearVelocity()); }

void PhysicsBody::SetVelocity(glm::vec3 velocity) {
    if (!std::isfinite(velocity.x + velocity.y + velocity.z)) return;
    if (IsStatic()) return;
    // Bullet does not apply the linear factor to a velocity set directly, so frozen axes are
    // zeroed here; without this the body would drift along them.
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    body_->activate(true);
}

glm::vec3 PhysicsBody::AngularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void PhysicsBody::SetAngularVelocity(glm::vec3 angularVelocity) {
    if (!std::isfinite(angularVelocity.x + angularVelocity.y + angularVelocity.z)) return;
    if (IsStatic()) return;
    body_->setAngularVelocity(ToBt(angularVelocity) * body_->getAngularFactor());
    body_->activate(true);
}

void PhysicsBody::SetVelocities(glm::vec3 velocity, glm::vec3 angularVelocity) {
    if (IsStatic()) return;
    // The two parts are checked apart: a NaN spin is skipped while a finite velocity is still set.
    const bool spin = std::isfinite(angularVelocity.x + angularVelocity.y + angularVelocity.z);
    const bool move = std::isfinite(velocity.x + velocity.y + velocity.z);
    if (spin) body_->setAngularVelocity(ToBt(angularVelocity) * body_->getAngularFactor());
    if (move) body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    // Bullet's activate(true) would change nothing on a body awake since the last step: not called.
    const btScalar rest = body_->getDeactivationTime();
    // Awake here means active with a rest timer of exactly +0. A body that has been slow for a
    // while needs activate to reset its timer. The sign is tested because -0.0 also equals 0, yet
    // activate would change it to +0.
    const bool awake = body_->getActivationState() == ACTIVE_TAG && rest == 0 && !std::signbit(rest);
    if ((spin || move) && !awake) body_->activate(true);
}

glm::vec3 PhysicsBody::VelocityAt(glm::vec3 point) const {
    // The centre's velocity plus spin × arm, the arm running from the centre of mass in world
    // axes. At 10 m/s along z and a spin of 2 rad/s about y, a point 1.5 m along +x moves at 10 -
    // 3 = 7 m/s.
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(point) - body_->getCenterOfMassPosition()));
}

void PhysicsBody::SetDamping(float linear, float angular) {
    body_->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    // Bullet looks at the gravity flag when a body is added, so the change goes through Readd.
    Readd();
}

void PhysicsBody::SetContinuousCollision(bool on) {
    ccd_ = on;
    // Only the sweep settings change, not the mass or the layer, so the body can stay in the
    // world.
    ApplyFlags();
}

void PhysicsBody::AddForce(glm::vec3 force) {
    if (!std::isfinite(force.x + force.y + force.z) || IsStatic() || kinematic_) return;
    // Forces add up until the step uses them: 100 N and then 50 N the same way act as 150 N.
    body_->applyCentralForce(ToBt(force));
    body_->activate();
}

void PhysicsBody::AddForceAtPosition(glm::vec3 force, glm::vec3 point) {
    if (!std::isfinite(force.x + force.y + force.z) || IsStatic() || kinematic_) return;
    // Bullet wants the arm from the centre of mass. 100 N along +y at 2 m along +x also gives a
    // torque of 200 N·m about +z.
    body_->applyForce(ToBt(force), ToBt(point) - body_->getCenterOfMassPosition());
    body_->activate();
}

// A body that is merely ready to sleep still counts as awake. PhysicsScene relies on this to leave
// the objects of sleeping bodies alone after a step.
bool PhysicsBody::IsAwake() const { return body_->isActive(); }

void PhysicsBody::WakeUp() {
    if (!IsStatic()) body_->activate(true);
}

}
