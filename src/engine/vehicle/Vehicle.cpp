/*
 * Drives a raycast car from the driver's inputs. Bullet runs the car as a world action, and the
 * car calls back into Step before it casts its wheel rays; Step picks the gear, works out one
 * drive force, shares it among the wheels with brakes and steering, then damps tilt and adds air
 * drag. The chassis body may be destroyed first: its listener takes the car out of the world and
 * sets chassisGone_, which guards later use of the body.
 */
#include "engine/vehicle/Vehicle.h"

#include "engine/core/Maths.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/WorldOrigin.h"
#include "engine/vehicle/RaycastCar.h"
#include "engine/vehicle/WheelRaycaster.h"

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

// 1 until kGovernorBand below the limit, then down in a straight line to 0 at it: with a limit of
// 50, a speed of 49.75 gives 0.5.
float Fade(float speed, float limit) { return std::clamp((limit - speed) / kGovernorBand, 0.0f, 1.0f); }

}

// The owner's address is the callback's context, so the Vehicle must stay where it was built for
// as long as the car is in the world.
struct Vehicle::Native {
    Native(btDynamicsWorld& world, btRigidBody& body, const CarTuning& tuning, Vehicle& owner)
        : raycaster(world, body),
          car(RaycastCar::WheelTuning(tuning), body, raycaster,
              [](void* self, btScalar dt) { static_cast<Vehicle*>(self)->Step(static_cast<float>(dt)); }, &owner) {}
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

// In degrees, the same forwards and backwards. At steerFadeSpeed half of maxSteer is left, at
// three times that speed a quarter; steerFadeSpeed must not be zero.
float Vehicle::SteerLimitAt(const CarTuning& tuning, float speedMs) {
    return tuning.maxSteer / (1.0f + std::fabs(speedMs) / tuning.steerFadeSpeed);
}

Vehicle::Vehicle(PhysicsWorld& world, PhysicsBody& chassis, const CarTuning& tuning, CarControls& controls)
    : world_(world), chassis_(chassis), tuning_(tuning), controls_(controls) {
    gearbox_.Configure({tuning.gears, tuning.gasCutTime, tuning.shiftTime, tuning.idleRpm, tuning.maxRpm});
    btRigidBody* body = chassis.Native();
    native_ = std::make_unique<Native>(world.Native(), *body, tuning, *this);
    RaycastCar::FitWheels(native_->car, tuning);
    // Only pitch (x) and roll (z) inertia are scaled; yaw keeps its own.
    chassis.SetInertiaScale({tuning.tiltInertiaScale, 1.0f, tuning.tiltInertiaScale});
    // Engine force does not wake a body: a car held at the start must never fall asleep.
    body->setActivationState(DISABLE_DEACTIVATION);
    world.Native().addAction(&native_->car);
    chassis.SetDestroyListener([](void* self) { static_cast<Vehicle*>(self)->Detach(); }, this);
    native_->car.Reset();
    // The wheels' world points are stored, not derived from the chassis when read, so they must
    // move along with the origin.
    shifted_ = WorldOrigin::Shifted().Connect([this](glm::vec3 offset) {
        if (!chassisGone_) native_->car.Shift(ToBt(glm::dvec3(offset)));
    });
}

// Once the chassis is gone, Detach has already removed the action and chassis_ must not be
// touched. Otherwise the listener is cleared, as it holds this object's address.
Vehicle::~Vehicle() {
    WorldOrigin::Shifted().Disconnect(shifted_);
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

// In km/h; a limit of zero or less in the controls means the tuning's own top speed.
float Vehicle::MaxSpeed() const { return controls_.maxSpeed > 0.0f ? controls_.maxSpeed : tuning_.topSpeed; }

void Vehicle::Step(float dt) {
    wheelInputs_ = controls_.TakeWheelInputs();
    const CarInputs& in = wheelInputs_;
    btRaycastVehicle& car = native_->car;
    btRigidBody* body = chassis_.Native();

    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    const btVector3 forward = basis.getColumn(2);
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

    // Drag power grows with the cube of speed, so power is scaled by the cube to keep the same
    // balance at the new top speed: a limit 20% higher gives 1.728 times the power.
    const float scale = topSpeed / (tuning_.topSpeed / kKmh);
    const float power = tuning_.enginePower * 1000.0f * scale * scale * scale;
    // Keeps the force cap at least 5% above what full power gives at top speed, so power sets the
    // force there: 200 kW at 50 m/s is 4000 N, so the cap is no less than 4200 N.
    const float maxForce = std::max(tuning_.maxDriveForce * scale, 1.05f * power / topSpeed);
    float force = 0.0f;
    if (running && gearbox_.Engaged()) {
        if (direction > 0) {
            // The cap rules at low speed, power over speed above it: with 200 kW and 8000 N they
            // meet at 25 m/s. The 1 m/s floor avoids dividing by zero at a standstill.
            force = drivePedal * std::min(maxForce, power / std::max(std::fabs(speed), 1.0f)) * Fade(speed, topSpeed);
        } else {
            force = -drivePedal * maxForce * kReverseForceShare * Fade(-speed, reverseTopSpeed);
        }
        force *= 1.0f - tuning_.damagePowerLoss * std::clamp(controls_.damage, 0.0f, 1.0f);
    }
    // Added outside the gear check and after the damage loss, so it pushes through gear changes at
    // full strength. Its higher limit lets it carry on where the engine has faded out.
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
        btWheelInfo& wheel = car.m_wheelInfo[i];
        float wheelForce = 0.0f;
        if (driven[i] && force != 0.0f) {
            // A tyre cannot push harder than its grip: beyond it Bullet would lose the side grip too.
            const float grip = tuning_.tyreFriction * static_cast<float>(wheel.m_wheelsSuspensionForce);
            // The load is from the previous step, as this step's rays are not cast yet. A wheel
            // that was in the air has no grip, so it gets no drive and falls to the brake below.
            wheelForce = std::clamp(force / drivenCount, -grip, grip);
        }
        wheel.m_engineForce = wheelForce;
        // Bullet brakes only wheels without drive; its brake is the largest impulse per step.
        const bool rear = i >= 2;
        float brakeForce = brakePedal * tuning_.brakeForce / kWheels + tuning_.rollingResistance / kWheels;
        if (rear) brakeForce += in.handbrake * tuning_.handbrakeForce / 2.0f;
        // Newtons times seconds: 2000 N on a wheel over a 1/60 s step allows about 33 N·s.
        wheel.m_brake = wheelForce == 0.0f ? brakeForce * dt : 0.0f;
        if (i < 2) wheel.m_steering = steering;
    }

    const btVector3 up = basis.getColumn(1);
    const btVector3 spin = body->getAngularVelocity();
    // Splits the spin into yaw about the car's up and the remaining pitch and roll; only the
    // latter decays, so turning is not dulled.
    const btVector3 yaw = up * spin.dot(up);
    if (dt != tiltDt_) {
        tiltDt_ = dt;
        // The exponential makes the decay per second independent of step length; it is kept until
        // dt changes.
        tiltKeep_ = Maths::Exp(-tuning_.tiltDamping * dt);
    }
    body->setAngularVelocity(yaw + (spin - yaw) * tiltKeep_);

    const btVector3 velocity = body->getLinearVelocity();
    const btVector3 flat(velocity.x(), 0, velocity.z());
    // Holds one factor of speed; the flat velocity in the impulse brings the second. Vertical
    // speed is left out, so drag does not slow a fall.
    const btScalar drag = 0.5 * kAirDensity * tuning_.dragArea * flat.length();
    body->applyCentralImpulse(-flat * drag * dt);
}

// Reads only the car's stored wheel data, so it still gives the last state after the chassis is
// gone. An index out of range gives a default state.
Vehicle::WheelState Vehicle::Wheel(int index) const {
    WheelState state;
    if (index < 0 || index >= kWheels) return state;
    const btWheelInfo& wheel = native_->car.m_wheelInfo[index];
    const RaycastCar::Pose pose = native_->car.WheelPose(index);
    state.position = ToGlm(pose.position);
    state.rotation = ToGlm(pose.rotation);
    state.inContact = wheel.m_raycastInfo.m_isInContact;
    state.suspensionLength = static_cast<float>(wheel.m_raycastInfo.m_suspensionLength);
    state.steering = glm::degrees(static_cast<float>(wheel.m_steering));
    return state;
}

int Vehicle::WheelsInContact() const {
    int n = 0;
    for (int i = 0; i < kWheels; ++i) n += native_->car.m_wheelInfo[i].m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

// To be called after code moves the chassis; otherwise the wheels are drawn at the old place until
// the next step. Velocity and gear are left alone.
void Vehicle::Teleported() {
    if (chassisGone_) return;
    native_->car.Reset();
}

}
