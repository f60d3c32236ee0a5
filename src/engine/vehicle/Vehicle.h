#pragma once
#include "engine/core/Signal.h"
#include "engine/physics/BodySettings.h"
#include "engine/vehicle/CarControls.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/Gearbox.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Korvan::Engine {

class PhysicsBody;
class PhysicsWorld;

// A raycast-vehicle car on a chassis body: every physics step it reads its CarControls, runs the
// gearbox, and turns the inputs into drive, brake and steering at the wheels, plus drag.
//
// Drive: force = min(maxDriveForce, power / v), fading to 0 over the last 0.5 m/s below the top
// speed. The power is the tuning's at its tuned top speed; a car whose top speed is raised (an
// engine upgrade) gets power in the cube of the ratio, so it reaches the new top speed as readily.
class Vehicle final {
public:
    static constexpr int kWheels = 4;  // 0 front left, 1 front right, 2 rear left, 3 rear right

    struct WheelState {
        glm::vec3 position{0.0f};  // m, world, wheel centre
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool inContact = false;
        float suspensionLength = 0.0f;  // m
        float steering = 0.0f;          // degrees, positive right
    };

    // `chassis` and `controls` must outlive the vehicle.
    Vehicle(PhysicsWorld& world, PhysicsBody& chassis, const CarTuning& tuning, CarControls& controls);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // The body a car of this tuning needs.
    static BodySettings ChassisSettings(const CarTuning& tuning, int layer);
    // The steering limit at a speed: degrees of full lock, falling with speed.
    static float SteerLimitAt(const CarTuning& tuning, float speedMs);

    // km/h along the car's forward direction; negative when rolling backwards.
    float SpeedKmh() const;
    // Degrees of full lock at the current speed.
    float SteerLimit() const;
    // km/h the car is governed to now (the controls' maximum speed, else the tuning's).
    float MaxSpeed() const;
    const Gearbox& Gears() const { return gearbox_; }
    // What reached the wheels in the last step.
    const CarInputs& WheelInputs() const { return wheelInputs_; }
    WheelState Wheel(int index) const;
    int WheelsInContact() const;
    // After code moved the chassis: the suspension starts over at its rest length.
    void Teleported();
    // The chassis body was destroyed: the vehicle has left the world and does nothing more.
    bool ChassisGone() const { return chassisGone_; }
    PhysicsBody& Chassis() { return chassis_; }
    const CarTuning& Tuning() const { return tuning_; }

private:
    struct Native;
    void Step(float dt);
    void Detach();

    PhysicsWorld& world_;
    PhysicsBody& chassis_;
    CarTuning tuning_;
    CarControls& controls_;
    Gearbox gearbox_;
    CarInputs wheelInputs_;
    std::unique_ptr<Native> native_;
    bool chassisGone_ = false;
    float tiltDt_ = -1.0f;   // the step the tilt damping was worked out for
    float tiltKeep_ = 1.0f;  // the share of the tilt spin one such step keeps
    Signal<glm::vec3>::Handle shifted_ = 0;  // WorldOrigin: the wheels' world points move too
};

}
