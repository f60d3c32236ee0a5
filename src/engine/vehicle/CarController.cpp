/*
 * Links a car object to the physics vehicle that moves it. The controller holds what lasts
 * (tuning, controls, damage) and the vehicle holds what is live, so the vehicle can be dropped at
 * any time: EnsureVehicle makes it again from OnEnable or the next FixedUpdate. Getters fall back
 * to resting values while there is none. Update goes the other way, copying the vehicle's wheel
 * poses onto the visible wheels, and collisions add damage to the controls.
 */
#include "engine/vehicle/CarController.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace Korvan::Engine {

CarController::CarController(const CarTuning& tuning)
    : tuning_(tuning), idleEngineVolume_(tuning.idleEngineVolume), maxEngineVolume_(tuning.maxEngineVolume) {}

// A copy keeps what was set (tuning, state, the maximum speed) but not the live vehicle, nor the
// notion of being the player's active vehicle.
CarController::~CarController() {
    if (activePlayerVehicle_ == this) activePlayerVehicle_ = nullptr;
}

CarInputs CarController::WheelInputs() const { return vehicle_ ? vehicle_->WheelInputs() : CarInputs{}; }

float CarController::SpeedKmh() const {
    if (vehicle_ && !vehicle_->ChassisGone()) return vehicle_->SpeedKmh();
    if (const auto* rigidbody = GetSceneObject().GetComponent<RigidBody>()) {
        // Only the part of the velocity along the nose counts: 10 m/s straight ahead gives 36
        // km/h, a pure sideways slide 0.
        return glm::dot(rigidbody->Velocity(), GetTransform().Forward()) * 3.6f;
    }
    return 0.0f;
}

// The limit is worked out in m/s, so 90 km/h goes in as 25.
float CarController::SteerAngleLimit() const { return Vehicle::SteerLimitAt(tuning_, SpeedKmh() / 3.6f); }

void CarController::SetMaxSpeed(float kmh) {
    // Zero is turned away too, because a stored 0 means the tuning's top speed to MaxSpeed(). The
    // negated test also catches NaN.
    if (!(std::isfinite(kmh) && kmh > 0.0f)) {
        Log::Error("CarController on {}: maximum speed {} km/h must be positive; left at {}",
                   GetSceneObject().Path(), kmh, MaxSpeed());
        return;
    }
    controls_.maxSpeed = kmh;
}

int CarController::Gear() const { return vehicle_ ? vehicle_->Gears().Gear() : 1; }
int CarController::GearDirection() const { return vehicle_ ? vehicle_->Gears().Direction() : 1; }
bool CarController::IsChangingGear() const { return vehicle_ && vehicle_->Gears().IsChangingGear(); }
bool CarController::IsCuttingGas() const { return vehicle_ && vehicle_->Gears().IsCuttingGas(); }
float CarController::Rpm() const { return vehicle_ ? vehicle_->Gears().Rpm() : tuning_.idleRpm; }

void CarController::SetIdleEngineVolume(float volume) {
    // std::clamp would let NaN through, so a value that is not finite leaves the old volume in
    // place.
    idleEngineVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : idleEngineVolume_;
}

void CarController::SetMaxEngineVolume(float volume) {
    maxEngineVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : maxEngineVolume_;
}

float CarController::EngineVolume() const {
    if (!controls_.engineRunning) return 0.0f;
    // With the default tuning, 3850 rpm is a share of 0.5; at full throttle the load is 0.75 and
    // the volume 0.35 + 0.65 * 0.75, about 0.84. The division needs maxRpm above idleRpm, which
    // the tuning table enforces for the cars it loads.
    const float rpmShare = (Rpm() - tuning_.idleRpm) / (tuning_.maxRpm - tuning_.idleRpm);
    const float load = std::clamp(0.5f * WheelInputs().throttle + 0.5f * rpmShare, 0.0f, 1.0f);
    return idleEngineVolume_ + (maxEngineVolume_ - idleEngineVolume_) * load;
}

// Volumes set earlier through the setters are overwritten, but controls_ is untouched: a maximum
// speed set by game code and the damage so far carry over to the new tuning.
void CarController::SetTuning(const CarTuning& tuning) {
    tuning_ = tuning;
    idleEngineVolume_ = tuning.idleEngineVolume;
    maxEngineVolume_ = tuning.maxEngineVolume;
    vehicle_.reset();  // made anew with the tuning at the next step
}

void CarController::SetWheelObjects(Transform* frontLeft, Transform* frontRight, Transform* rearLeft,
                                    Transform* rearRight) {
    wheels_[0] = frontLeft;
    wheels_[1] = frontRight;
    wheels_[2] = rearLeft;
    wheels_[3] = rearRight;
}

void CarController::EnsureVehicle() {
    // A vehicle whose chassis is gone must go first, or the early return below would keep it and
    // no new one would be made on the current body.
    if (vehicle_ && vehicle_->ChassisGone()) vehicle_.reset();
    if (vehicle_) return;
    PhysicsScene* scene = PhysicsScene::Current();
    auto* rigidbody = GetSceneObject().GetComponent<RigidBody>();
    // Not an error: the body may not exist yet, and FixedUpdate tries again every step.
    if (scene == nullptr || rigidbody == nullptr || rigidbody->Body() == nullptr) return;
    vehicle_ = std::make_unique<Vehicle>(scene->World(), *rigidbody->Body(), tuning_, controls_);
}

void CarController::OnEnable() {
    if (GetSceneObject().GetComponent<RigidBody>() == nullptr) {
        Log::Error("CarController on {} needs a RigidBody on its object; the car will not drive",
                   GetSceneObject().Path());
    }
    EnsureVehicle();
}

void CarController::OnDisable() { vehicle_.reset(); }

void CarController::OnDestroy() {
    if (activePlayerVehicle_ == this) activePlayerVehicle_ = nullptr;
}

void CarController::FixedUpdate() { EnsureVehicle(); }

void CarController::Update() {
    // The wheels' poses are only for drawing: where nothing is drawn this leaves the update pass.
    if (!Screen::IsDrawn()) return Behaviour::Update();
    // Without a live chassis there are no poses to read, so the wheels stay where they were last
    // put.
    if (!vehicle_ || vehicle_->ChassisGone()) return;
    // The wheels hang from the car: the inverse of its placement is made once for all four, not
    // once per wheel as a world write would.
    const Transform* parent = nullptr;
    glm::mat4 toParent(1.0f);
    glm::quat unturn(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < Vehicle::kWheels; ++i) {
        Transform* wheel = wheels_[i];
        if (wheel == nullptr) continue;
        const Vehicle::WheelState pose = vehicle_->Wheel(i);
        // Without a parent, local and world placement are the same, so the pose is written as it
        // is.
        if (wheel->Parent() == nullptr) {
            wheel->SetPositionAndRotation(pose.position, pose.rotation);
            continue;
        }
        // Recomputed only when the parent differs from the previous wheel's. It starts as null, so
        // the first wheel with a parent always fills both inverses.
        if (wheel->Parent() != parent) {
            parent = wheel->Parent();
            toParent = glm::inverse(parent->LocalToWorldMatrix());
            unturn = glm::inverse(parent->Rotation());
        }
        // The w of 1 makes the parent's translation count: with an unturned, unscaled car at x =
        // 10, a wheel at world x 10.8 gets local x 0.8.
        wheel->SetLocalPositionAndRotation(glm::vec3(toParent * glm::vec4(pose.position, 1.0f)), unturn * pose.rotation);
    }
}

void CarController::OnCollisionEnter(const Collision& collision) {
    // By default a 14 m/s impact is 10 over the threshold and adds 0.3. Damage builds up over
    // impacts to at most 1, until Repair() clears it.
    const float excess = collision.relativeSpeed - tuning_.damageImpactSpeed;
    if (excess > 0.0f) controls_.damage = std::min(1.0f, controls_.damage + excess * tuning_.damagePerImpactSpeed);
}

void CarController::Inspect(Readout& inspection) const {
    inspection.Add("speed", SpeedKmh());
    inspection.Add("gear", Gear());
    inspection.Add("engineRunning", controls_.engineRunning);
    inspection.Add("canControl", controls_.canControl);
    inspection.Add("externallyDriven", controls_.externallyDriven);
    inspection.Add("maxSpeed", MaxSpeed());
    inspection.Add("steerLimit", SteerAngleLimit());
    inspection.Add("damage", controls_.damage);
}

}
