#include "engine/vehicle/RaycastCar.h"

#include "engine/core/Maths.h"
#include "engine/physics/BulletMath.h"
#include "engine/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Korvan::Engine {

using namespace BulletMath;

namespace {

// Bullet's vehicle constants.
constexpr btScalar kSideDamping = 0.2;    // share of the side slip one step's impulse removes
constexpr btScalar kForwardShare = 0.5;   // weight of the rolling impulse against the grip
constexpr btScalar kSpinDamping = 0.99;   // per step, of a wheel in the air
constexpr btScalar kMinContactDot = -0.1; // a ground normal this square to the ray is a grazing hit

// The impulse along `axis` at `point` that removes a share of the chassis' slip there, against
// static ground: Bullet's single bilateral constraint.
btScalar SideImpulse(const btRigidBody& body, const btVector3& point, const btVector3& axis,
                     const btVector3& velocity) {
    if (axis.length2() > btScalar(1.1)) return 0;
    const btVector3 arm = point - body.getCenterOfMassPosition();
    const btVector3 angular = arm.cross(axis) * body.getCenterOfMassTransform().getBasis();
    const btVector3 scaled = body.getInvInertiaDiagLocal() * angular;
    const btScalar inverse = btScalar(1.) / (body.getInvMass() + scaled.dot(angular));
    return -kSideDamping * axis.dot(velocity) * inverse;
}

// The sine and cosine of half an angle, for a drawn pose: that ends in floats, so float sines of
// the half-angle brought into [-pi, pi] (a wheel's spin grows without end) keep all it can hold.
void HalfTurn(btScalar angle, btScalar& cosine, btScalar& sine) {
    btScalar half = angle * btScalar(0.5);
    half -= SIMD_2_PI * std::floor(half / SIMD_2_PI + btScalar(0.5));
    const float h = static_cast<float>(half);
    cosine = Maths::Cos(h);
    sine = Maths::Sin(h);
}

}

RaycastCar::RaycastCar(const btVehicleTuning& tuning, btRigidBody& chassis, WheelRaycaster& raycaster,
                       PreStep preStep, void* context)
    : btRaycastVehicle(tuning, &chassis, &raycaster),
      raycaster_(raycaster),
      preStep_(preStep),
      context_(context),
      ground_(&getFixedBody()) {}

btRaycastVehicle::btVehicleTuning RaycastCar::WheelTuning(const CarTuning& tuning) {
    btVehicleTuning t;
    t.m_suspensionStiffness = tuning.suspensionStiffness;
    t.m_suspensionCompression = tuning.suspensionCompression;
    t.m_suspensionDamping = tuning.suspensionRelaxation;
    t.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100.0f;
    t.m_frictionSlip = tuning.tyreFriction;
    t.m_maxSuspensionForce = tuning.suspensionMaxForce;
    return t;
}

void RaycastCar::FitWheels(btRaycastVehicle& car, const CarTuning& tuning) {
    car.setCoordinateSystem(0, 1, 2);  // Bullet's default is z up
    const btVehicleTuning wheelTuning = WheelTuning(tuning);
    const float halfTrack = tuning.wheelTrack * 0.5f;
    const glm::vec3 points[kMaxWheels] = {
        {-halfTrack, tuning.wheelConnectionHeight, tuning.frontAxle},
        {halfTrack, tuning.wheelConnectionHeight, tuning.frontAxle},
        {-halfTrack, tuning.wheelConnectionHeight, tuning.rearAxle},
        {halfTrack, tuning.wheelConnectionHeight, tuning.rearAxle},
    };
    for (int i = 0; i < kMaxWheels; ++i) {
        btWheelInfo& wheel = car.addWheel(ToBt(points[i] - tuning.centerOfMass), btVector3(0, -1, 0),
                                          btVector3(-1, 0, 0), tuning.suspensionRestLength, tuning.wheelRadius,
                                          wheelTuning, i < 2);
        wheel.m_rollInfluence = tuning.rollInfluence;
        // Bullet's wheel leaves what the step works out unset until the first step, but the car's
        // input stage reads the suspension force (the tyre's grip) before that step's wheels: a
        // new wheel carries no load and does not slide.
        wheel.m_wheelsSuspensionForce = 0;
        wheel.m_suspensionRelativeVelocity = 0;
        wheel.m_clippedInvContactDotSuspension = 1;
        wheel.m_skidInfo = 1;
        wheel.m_raycastInfo.m_groundObject = nullptr;
        wheel.m_raycastInfo.m_contactPointWS.setZero();
    }
}

void RaycastCar::updateAction(btCollisionWorld*, btScalar dt) {
    if (preStep_) preStep_(context_, dt);
    if (!Lean()) raycaster_.BeginStep(*this);  // the lean step hands the raycaster its rays' box
    updateVehicle(dt);
}

void RaycastCar::updateVehicle(btScalar dt) {
    posesFresh_ = false;
    if (!Lean()) {
        btRaycastVehicle::updateVehicle(dt);
        return;
    }
    // Bullet's step also keeps a signed speed in km/h; nothing in the step reads it.
    CastRays();
    ApplySuspension(dt);
    updateFriction(dt);
    SpinWheels(dt);
}

void RaycastCar::CastRays() {
    const btTransform& chassis = getRigidBody()->getCenterOfMassTransform();
    const btMatrix3x3& basis = chassis.getBasis();
    // Every wheel's frame and ray first: the raycaster gathers the ground under all of them once.
    btVector3 aabbMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 aabbMax = -aabbMin;
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
        drawn_[i] = {ray.m_suspensionLength, wheel.m_rotation, wheel.m_steering};
        ray.m_isInContact = false;
        ray.m_hardPointWS = chassis(wheel.m_chassisConnectionPointCS);
        ray.m_wheelDirectionWS = basis * wheel.m_wheelDirectionCS;
        ray.m_wheelAxleWS = basis * wheel.m_wheelAxleCS;
        ray.m_contactPointWS =
            ray.m_hardPointWS + ray.m_wheelDirectionWS * (wheel.m_suspensionRestLength1 + wheel.m_wheelsRadius);
        aabbMin.setMin(ray.m_hardPointWS);
        aabbMin.setMin(ray.m_contactPointWS);
        aabbMax.setMax(ray.m_hardPointWS);
        aabbMax.setMax(ray.m_contactPointWS);
    }
    raycaster_.BeginStep(aabbMin, aabbMax);
    const btRigidBody& body = *getRigidBody();
    const btScalar mass = btScalar(1.) / body.getInvMass();
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
        const btScalar rest = wheel.m_suspensionRestLength1;
        const btScalar rayLength = rest + wheel.m_wheelsRadius;
        btVehicleRaycaster::btVehicleRaycasterResult hit;
        ray.m_groundObject = raycaster_.castRay(ray.m_hardPointWS, ray.m_contactPointWS, hit) ? ground_ : nullptr;
        if (ray.m_groundObject == nullptr) {
            // In the air: the wheel hangs at rest.
            ray.m_suspensionLength = rest;
            wheel.m_suspensionRelativeVelocity = 0;
            ray.m_contactNormalWS = -ray.m_wheelDirectionWS;
            wheel.m_clippedInvContactDotSuspension = 1;
            wheel.m_wheelsSuspensionForce = 0;
            continue;
        }
        ray.m_contactNormalWS = hit.m_hitNormalInWorld;
        ray.m_isInContact = true;
        const btScalar travel = wheel.m_maxSuspensionTravelCm * btScalar(0.01);
        ray.m_suspensionLength = hit.m_distFraction * rayLength - wheel.m_wheelsRadius;
        if (ray.m_suspensionLength < rest - travel) ray.m_suspensionLength = rest - travel;
        if (ray.m_suspensionLength > rest + travel) ray.m_suspensionLength = rest + travel;
        ray.m_contactPointWS = hit.m_hitPointInWorld;

        const btScalar denominator = ray.m_contactNormalWS.dot(ray.m_wheelDirectionWS);
        const btVector3 velocity = body.getVelocityInLocalPoint(ray.m_contactPointWS - body.getCenterOfMassPosition());
        const btScalar normalSpeed = ray.m_contactNormalWS.dot(velocity);
        if (denominator >= kMinContactDot) {
            wheel.m_suspensionRelativeVelocity = 0;
            wheel.m_clippedInvContactDotSuspension = btScalar(1.0) / btScalar(0.1);
        } else {
            const btScalar inverse = btScalar(-1.) / denominator;
            wheel.m_suspensionRelativeVelocity = normalSpeed * inverse;
            wheel.m_clippedInvContactDotSuspension = inverse;
        }

        // Spring and damper, per unit of chassis mass; the ground only pushes.
        btScalar force = wheel.m_suspensionStiffness * (rest - ray.m_suspensionLength) *
                         wheel.m_clippedInvContactDotSuspension;
        const btScalar relative = wheel.m_suspensionRelativeVelocity;
        force -= (relative < btScalar(0.0) ? wheel.m_wheelsDampingCompression : wheel.m_wheelsDampingRelaxation) *
                 relative;
        wheel.m_wheelsSuspensionForce = force * mass;
        if (wheel.m_wheelsSuspensionForce < btScalar(0.)) wheel.m_wheelsSuspensionForce = 0;
    }
}

void RaycastCar::ApplySuspension(btScalar dt) {
    btRigidBody& body = *getRigidBody();
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        if (!wheel.m_raycastInfo.m_isInContact) continue;  // no force: a zero impulse
        btScalar force = wheel.m_wheelsSuspensionForce;
        if (force > wheel.m_maxSuspensionForce) force = wheel.m_maxSuspensionForce;
        body.applyImpulse(wheel.m_raycastInfo.m_contactNormalWS * force * dt,
                          wheel.m_raycastInfo.m_contactPointWS - body.getCenterOfMassPosition());
    }
}

btVector3 RaycastCar::SteeredAxle(const btWheelInfo& wheel) {
    const btVector3& right = wheel.m_raycastInfo.m_wheelAxleWS;
    if (wheel.m_steering == 0) return right;
    if (wheel.m_steering != steerAngle_) {
        steerAngle_ = wheel.m_steering;
        steerSin_ = Maths::Sin(steerAngle_);
        steerCos_ = Maths::Cos(steerAngle_);
    }
    // The axle turned about the wheel's up, which it is square to.
    const btVector3 forward = (-wheel.m_raycastInfo.m_wheelDirectionWS).cross(right);
    return right * steerCos_ + forward * steerSin_;
}

void RaycastCar::updateFriction(btScalar dt) {
    if (!Lean()) {
        btRaycastVehicle::updateFriction(dt);
        return;
    }
    btRigidBody& body = *getRigidBody();
    const int count = getNumWheels();
    btVector3 forward[kMaxWheels];
    btVector3 axle[kMaxWheels];
    btVector3 velocity[kMaxWheels];
    btScalar forwardImpulse[kMaxWheels] = {};
    btScalar sideImpulse[kMaxWheels] = {};

    int onGround = 0;
    for (int i = 0; i < count; ++i) onGround += m_wheelInfo[i].m_raycastInfo.m_groundObject ? 1 : 0;

    // Side: the impulse that stops the wheel sliding along its axle.
    for (int i = 0; i < count; ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        if (!wheel.m_raycastInfo.m_groundObject) continue;
        const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
        const btVector3& point = wheel.m_raycastInfo.m_contactPointWS;
        axle[i] = SteeredAxle(wheel);
        axle[i] -= normal * axle[i].dot(normal);
        axle[i] = axle[i].normalize();
        forward[i] = normal.cross(axle[i]);
        forward[i].normalize();
        velocity[i] = body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
        sideImpulse[i] = SideImpulse(body, point, axle[i], velocity[i]);
    }

    // Forward: the drive, else the brake's hold on the rolling, within the tyre's grip.
    bool sliding = false;
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        wheel.m_skidInfo = 1;
        if (!wheel.m_raycastInfo.m_groundObject) continue;
        btScalar rolling;
        if (wheel.m_engineForce != 0.f) {
            rolling = wheel.m_engineForce * dt;
        } else {
            const btScalar maxImpulse = wheel.m_brake ? wheel.m_brake : btScalar(0);
            const btScalar inverse =
                btScalar(1.f) / body.computeImpulseDenominator(wheel.m_raycastInfo.m_contactPointWS, forward[i]);
            rolling = -forward[i].dot(velocity[i]) * inverse / btScalar(onGround);
            btSetMin(rolling, maxImpulse);
            btSetMax(rolling, -maxImpulse);
        }
        const btScalar grip = wheel.m_wheelsSuspensionForce * dt * wheel.m_frictionSlip;
        forwardImpulse[i] = rolling;
        const btScalar x = forwardImpulse[i] * kForwardShare;
        const btScalar y = sideImpulse[i];
        const btScalar squared = x * x + y * y;
        if (squared > grip * grip) {
            sliding = true;
            wheel.m_skidInfo *= grip / btSqrt(squared);
        }
    }
    if (sliding) {
        for (int i = 0; i < count; ++i) {
            if (sideImpulse[i] != btScalar(0.) && m_wheelInfo[i].m_skidInfo < btScalar(1.)) {
                forwardImpulse[i] *= m_wheelInfo[i].m_skidInfo;
                sideImpulse[i] *= m_wheelInfo[i].m_skidInfo;
            }
        }
    }

    const btVector3 up = body.getCenterOfMassTransform().getBasis().getColumn(getUpAxis());
    for (int i = 0; i < count; ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        btVector3 arm = wheel.m_raycastInfo.m_contactPointWS - body.getCenterOfMassPosition();
        if (forwardImpulse[i] != btScalar(0.)) body.applyImpulse(forward[i] * forwardImpulse[i], arm);
        if (sideImpulse[i] != btScalar(0.)) {
            // Side grip acts lower than the contact as the roll influence falls: less body roll.
            arm -= up * (up.dot(arm) * (btScalar(1.) - wheel.m_rollInfluence));
            body.applyImpulse(axle[i] * sideImpulse[i], arm);
        }
    }
}

void RaycastCar::SpinWheels(btScalar dt) {
    const btRigidBody& body = *getRigidBody();
    const btVector3 chassisForward = body.getCenterOfMassTransform().getBasis().getColumn(getForwardAxis());
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        if (wheel.m_raycastInfo.m_isInContact) {
            const btVector3 velocity =
                body.getVelocityInLocalPoint(wheel.m_raycastInfo.m_hardPointWS - body.getCenterOfMassPosition());
            const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
            btVector3 forward = chassisForward;
            forward -= normal * forward.dot(normal);
            wheel.m_deltaRotation = (forward.dot(velocity) * dt) / wheel.m_wheelsRadius;
        }
        wheel.m_rotation += wheel.m_deltaRotation;
        wheel.m_deltaRotation *= kSpinDamping;
    }
}

void RaycastCar::Reset() {
    resetSuspension();
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        updateWheelTransform(i, false);
        if (i < kMaxWheels) drawn_[i] = {wheel.m_raycastInfo.m_suspensionLength, wheel.m_rotation, wheel.m_steering};
    }
    posesFresh_ = false;
}

void RaycastCar::Shift(const btVector3& offset) {
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        wheel.m_worldTransform.getOrigin() += offset;
        wheel.m_raycastInfo.m_hardPointWS += offset;
        wheel.m_raycastInfo.m_contactPointWS += offset;
        if (i < kMaxWheels) poses_[i].position += offset;
    }
}

RaycastCar::Pose RaycastCar::WheelPose(int index) const {
    if (!Lean()) {
        const btTransform& t = getWheelInfo(index).m_worldTransform;
        return {t.getOrigin(), t.getRotation()};
    }
    if (!posesFresh_) UpdatePoses();
    return poses_[index];
}

void RaycastCar::UpdatePoses() const {
    // Bullet draws a wheel turned by its steering about its up and back by its spin about its axle,
    // in a frame that keeps the chassis' axes (the axle points along -x). In the wheel's own frame
    // both turns are about y and x: pose = frame * steer(y) * spin(x), worked out without
    // matrices. Wheels of alike frames and steering share those parts.
    btQuaternion frame(0, 0, 0, 1);
    btScalar steerCos = 1, steerSin = 0;
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        const btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
        const Drawn& drawn = drawn_[i];
        const bool sameFrame = i > 0 && m_wheelInfo[i - 1].m_raycastInfo.m_wheelDirectionWS == ray.m_wheelDirectionWS &&
                               m_wheelInfo[i - 1].m_raycastInfo.m_wheelAxleWS == ray.m_wheelAxleWS;
        if (!sameFrame) {
            const btVector3 up = -ray.m_wheelDirectionWS;
            const btVector3& axle = ray.m_wheelAxleWS;
            btVector3 forward = up.cross(axle);
            forward = forward.normalize();
            const btMatrix3x3 basis(-axle[0], up[0], forward[0], -axle[1], up[1], forward[1], -axle[2], up[2],
                                    forward[2]);
            basis.getRotation(frame);
        }
        if (i == 0 || drawn.steering != drawn_[i - 1].steering) HalfTurn(drawn.steering, steerCos, steerSin);
        btScalar spinCos, spinSin;
        HalfTurn(drawn.rotation, spinCos, spinSin);
        // steer(y) * spin(x), then the frame before it.
        const btQuaternion local(steerCos * spinSin, spinCos * steerSin, -steerSin * spinSin, steerCos * spinCos);
        poses_[i].rotation = frame * local;
        poses_[i].position = ray.m_hardPointWS + ray.m_wheelDirectionWS * drawn.suspensionLength;
    }
    posesFresh_ = true;
}

}
