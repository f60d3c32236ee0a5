#include "engine/vehicle/Vehicle.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

using namespace BulletMath;

namespace {

constexpr float kAirDensity = 1.225f;     // kg/m³
constexpr float kGovernorBand = 0.5f;     // m/s below the top speed over which the drive fades out
constexpr float kReverseForceShare = 0.5f;
constexpr float kKmh = 3.6f;

float Fade(float speed, float limit) { return std::clamp((limit - speed) / kGovernorBand, 0.0f, 1.0f); }

// Wheel rays see what the chassis collides with, never the chassis itself; the default caster
// would use Bullet's default filter group and miss roads on custom layers.
struct WheelRaycaster final : btVehicleRaycaster {
    WheelRaycaster(btDynamicsWorld& world, btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    static bool Accept(const btBroadphaseProxy& proxy, const void* context) {
        const auto* self = static_cast<const WheelRaycaster*>(context);
        const btBroadphaseProxy* own = self->chassis_.getBroadphaseHandle();
        const int mask = own ? own->m_collisionFilterMask : -1;
        return proxy.m_clientObject != &self->chassis_ && (proxy.m_collisionFilterGroup & mask) != 0;
    }

    // The four rays of a step lie under the car: the bodies near them are looked up once, and each
    // ray then tests only those.
    void BeginStep(const btRaycastVehicle& car) {
        car_ = &car;
        gathered_ = false;
    }

    void Gather(const btVector3& from, const btVector3& to) {
        aabbMin_ = from;
        aabbMax_ = from;
        aabbMin_.setMin(to);
        aabbMax_.setMax(to);
        for (int i = 0; i < car_->getNumWheels(); ++i) {
            const btWheelInfo& wheel = car_->getWheelInfo(i);
            const btVector3& start = wheel.m_raycastInfo.m_hardPointWS;
            const btVector3 end =
                start + wheel.m_raycastInfo.m_wheelDirectionWS * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            aabbMin_.setMin(start);
            aabbMin_.setMin(end);
            aabbMax_.setMax(start);
            aabbMax_.setMax(end);
        }
        RayQuery::Gather(world_, aabbMin_, aabbMax_, &WheelRaycaster::Accept, this, nearby_);
        gathered_ = true;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        if (car_ && !gathered_) Gather(from, to);
        RayQuery::Hit hit;
        const bool batched = gathered_ && !nearby_.overflow && TestPointAgainstAabb2(aabbMin_, aabbMax_, from) &&
                             TestPointAgainstAabb2(aabbMin_, aabbMax_, to);
        const bool found = batched ? RayQuery::ClosestAmong(nearby_, from, to, hit)
                                   : RayQuery::Closest(world_, from, to, &WheelRaycaster::Accept, this, hit);
        if (!found) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(hit.object);
        if (body == nullptr || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btRigidBody*>(body);
    }

    btDynamicsWorld& world_;
    btRigidBody& chassis_;
    const btRaycastVehicle* car_ = nullptr;
    bool gathered_ = false;
    btVector3 aabbMin_{0, 0, 0};
    btVector3 aabbMax_{0, 0, 0};
    RayQuery::Nearby nearby_;
};

// Bullet's vehicle, with our own input stage run inside the physics step, just before the wheels.
struct RaycastCar final : btRaycastVehicle {
    RaycastCar(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* raycaster, Vehicle& owner,
               void (*step)(Vehicle&, float))
        : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(*raycaster), owner_(owner), step_(step) {}
    void updateAction(btCollisionWorld*, btScalar dt) override {
        step_(owner_, static_cast<float>(dt));
        raycaster_.BeginStep(*this);
        updateVehicle(dt);
    }
    WheelRaycaster& raycaster_;
    Vehicle& owner_;
    void (*step_)(Vehicle&, float);
};

}

struct Vehicle::Native {
    Native(btDynamicsWorld& world, btRigidBody& body, const btRaycastVehicle::btVehicleTuning& tuning, Vehicle& owner,
           void (*step)(Vehicle&, float))
        : raycaster(world, body), car(tuning, &body, &raycaster, owner, step) {}
    WheelRaycaster raycaster;  // first: the car holds its address
    RaycastCar car;
};

BodySettings Vehicle::ChassisSettings(const CarTuning& tuning, int layer) {
    BodySettings s;
    s.mass = tuning.mass;
    s.centerOfMass = tuning.centerOfMass;
    s.angularDamping = 0.1f;
    s.friction = 0.0f;  // bodies slide along rails and other cars instead of catching or climbing
    s.restitution = 0.1f;
    s.continuousCollision = true;
    s.layer = layer;
    ColliderShape body;
    body.kind = ColliderShape::Kind::Box;
    body.center = tuning.bodyCenter;
    body.halfExtents = tuning.bodyHalfExtents;
    s.shapes.push_back(body);
    return s;
}

float Vehicle::SteerLimitAt(const CarTuning& tuning, float speedMs) {
    return tuning.maxSteer / (1.0f + std::fabs(speedMs) / tuning.steerFadeSpeed);
}

Vehicle::Vehicle(PhysicsWorld& world, PhysicsBody& chassis, const CarTuning& tuning, CarControls& controls)
    : world_(world), chassis_(chassis), tuning_(tuning), controls_(controls) {
    gearbox_.Configure({tuning.gears, tuning.gasCutTime, tuning.shiftTime, tuning.idleRpm, tuning.maxRpm});
    btRigidBody* body = chassis.Native();
    btRaycastVehicle::btVehicleTuning wheelTuning;
    wheelTuning.m_suspensionStiffness = tuning.suspensionStiffness;
    wheelTuning.m_suspensionCompression = tuning.suspensionCompression;
    wheelTuning.m_suspensionDamping = tuning.suspensionRelaxation;
    wheelTuning.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100.0f;
    wheelTuning.m_frictionSlip = tuning.tyreFriction;
    wheelTuning.m_maxSuspensionForce = tuning.suspensionMaxForce;
    native_ = std::make_unique<Native>(world.Native(), *body, wheelTuning, *this,
                                       [](Vehicle& v, float dt) { v.Step(dt); });
    btRaycastVehicle& car = native_->car;
    car.setCoordinateSystem(0, 1, 2);  // right x, up y, forward z; Bullet's default is z up

    const float halfTrack = tuning.wheelTrack * 0.5f;
    const glm::vec3 points[kWheels] = {
        {-halfTrack, tuning.wheelConnectionHeight, tuning.frontAxle},
        {halfTrack, tuning.wheelConnectionHeight, tuning.frontAxle},
        {-halfTrack, tuning.wheelConnectionHeight, tuning.rearAxle},
        {halfTrack, tuning.wheelConnectionHeight, tuning.rearAxle},
    };
    for (int i = 0; i < kWheels; ++i) {
        btWheelInfo& wheel = car.addWheel(ToBt(points[i] - tuning.centerOfMass), btVector3(0, -1, 0),
                                          btVector3(-1, 0, 0), tuning.suspensionRestLength, tuning.wheelRadius,
                                          wheelTuning, i < 2);
        wheel.m_rollInfluence = tuning.rollInfluence;
    }
    chassis.SetInertiaScale({tuning.tiltInertiaScale, 1.0f, tuning.tiltInertiaScale});
    // Engine force does not wake a body: a car held at the start must never fall asleep.
    body->setActivationState(DISABLE_DEACTIVATION);
    world.Native().addAction(&car);
    chassis.SetDestroyListener([](void* self) { static_cast<Vehicle*>(self)->Detach(); }, this);
    car.resetSuspension();
    for (int i = 0; i < kWheels; ++i) car.updateWheelTransform(i, false);
}

Vehicle::~Vehicle() {
    if (chassisGone_) return;
    chassis_.SetDestroyListener(nullptr, nullptr);
    world_.Native().removeAction(&native_->car);
}

void Vehicle::Detach() {
    world_.Native().removeAction(&native_->car);
    chassisGone_ = true;
}

float Vehicle::SpeedKmh() const {
    return chassisGone_ ? 0.0f : glm::dot(chassis_.Velocity(), chassis_.Forward()) * kKmh;
}

float Vehicle::SteerLimit() const { return SteerLimitAt(tuning_, SpeedKmh() / kKmh); }

float Vehicle::MaxSpeed() const { return controls_.maxSpeed > 0.0f ? controls_.maxSpeed : tuning_.topSpeed; }

void Vehicle::Step(float dt) {
    wheelInputs_ = controls_.TakeWheelInputs();
    const CarInputs& in = wheelInputs_;
    btRaycastVehicle& car = native_->car;
    btRigidBody* body = chassis_.Native();

    const btVector3 forward = quatRotate(body->getWorldTransform().getRotation(), btVector3(0, 0, 1));
    const float speed = static_cast<float>(body->getLinearVelocity().dot(forward));
    const float topSpeed = MaxSpeed() / kKmh;
    const float reverseTopSpeed = tuning_.reverseTopSpeed / kKmh;
    // A stopped engine cannot select reverse, and its pedals keep their plain meaning.
    const bool running = controls_.engineRunning;
    gearbox_.Update(speed, topSpeed, reverseTopSpeed, in.throttle, running ? in.brake : 0.0f, dt);
    const int direction = running ? gearbox_.Direction() : 1;
    // In reverse the brake pedal drives backwards and the throttle brakes.
    const float drivePedal = direction > 0 ? in.throttle : in.brake;
    const float brakePedal = direction > 0 ? in.brake : in.throttle;

    const float scale = topSpeed / (tuning_.topSpeed / kKmh);
    const float power = tuning_.enginePower * 1000.0f * scale * scale * scale;
    const float maxForce = std::max(tuning_.maxDriveForce * scale, 1.05f * power / topSpeed);
    float force = 0.0f;
    if (running && gearbox_.Engaged()) {
        if (direction > 0) {
            force = drivePedal * std::min(maxForce, power / std::max(std::fabs(speed), 1.0f)) * Fade(speed, topSpeed);
        } else {
            force = -drivePedal * maxForce * kReverseForceShare * Fade(-speed, reverseTopSpeed);
        }
        force *= 1.0f - tuning_.damagePowerLoss * std::clamp(controls_.damage, 0.0f, 1.0f);
    }
    if (running && in.boost > 0.0f && direction > 0) {
        force += tuning_.boostForce * scale * scale * Fade(speed, topSpeed + tuning_.boostTopSpeedGain / kKmh);
    }
    // The handbrake declutches, and a pressed brake wins over the throttle.
    force *= (1.0f - in.handbrake) * (1.0f - brakePedal);

    const bool driven[kWheels] = {
        tuning_.drive != CarTuning::Drive::Rear, tuning_.drive != CarTuning::Drive::Rear,
        tuning_.drive != CarTuning::Drive::Front, tuning_.drive != CarTuning::Drive::Front};
    const float drivenCount = tuning_.drive == CarTuning::Drive::All ? 4.0f : 2.0f;
    const float steering = glm::radians(in.steering * SteerLimitAt(tuning_, speed));
    for (int i = 0; i < kWheels; ++i) {
        btWheelInfo& wheel = car.getWheelInfo(i);
        float wheelForce = 0.0f;
        if (driven[i] && force != 0.0f) {
            // A tyre cannot push harder than its grip: beyond it Bullet would lose the side grip too.
            const float grip = tuning_.tyreFriction * static_cast<float>(wheel.m_wheelsSuspensionForce);
            wheelForce = std::clamp(force / drivenCount, -grip, grip);
        }
        car.applyEngineForce(wheelForce, i);
        // Bullet brakes only wheels without drive; its brake is the largest impulse per step.
        const bool rear = i >= 2;
        float brakeForce = brakePedal * tuning_.brakeForce / kWheels + tuning_.rollingResistance / kWheels;
        if (rear) brakeForce += in.handbrake * tuning_.handbrakeForce / 2.0f;
        car.setBrake(wheelForce == 0.0f ? brakeForce * dt : 0.0f, i);
        if (i < 2) car.setSteeringValue(steering, i);
    }

    const btVector3 up = quatRotate(body->getWorldTransform().getRotation(), btVector3(0, 1, 0));
    const btVector3 spin = body->getAngularVelocity();
    const btVector3 yaw = up * spin.dot(up);
    body->setAngularVelocity(yaw + (spin - yaw) * std::exp(-tuning_.tiltDamping * dt));

    const btVector3 velocity = body->getLinearVelocity();
    const btVector3 flat(velocity.x(), 0, velocity.z());
    const btScalar drag = 0.5 * kAirDensity * tuning_.dragArea * flat.length();
    body->applyCentralImpulse(-flat * drag * dt);
}

Vehicle::WheelState Vehicle::Wheel(int index) const {
    WheelState state;
    if (index < 0 || index >= kWheels) return state;
    const btWheelInfo& wheel = native_->car.getWheelInfo(index);
    state.position = ToGlm(wheel.m_worldTransform.getOrigin());
    state.rotation = ToGlm(wheel.m_worldTransform.getRotation());
    state.inContact = wheel.m_raycastInfo.m_isInContact;
    state.suspensionLength = static_cast<float>(wheel.m_raycastInfo.m_suspensionLength);
    state.steering = glm::degrees(static_cast<float>(wheel.m_steering));
    return state;
}

int Vehicle::WheelsInContact() const {
    int n = 0;
    for (int i = 0; i < kWheels; ++i) n += native_->car.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

void Vehicle::Teleported() {
    if (chassisGone_) return;
    native_->car.resetSuspension();
    for (int i = 0; i < kWheels; ++i) native_->car.updateWheelTransform(i, false);
}

}
