#pragma once
#include "engine/scene/BehaviourOf.h"
#include "engine/vehicle/CarControls.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/Vehicle.h"

#include <memory>

namespace Korvan::Engine {

class RigidBody;
class Transform;

// The car controller of a drivable car: a raycast vehicle on the object's RigidBody, driven by the
// inputs game code decides. The rule that keeps its uses consistent (see CarControls):
// - The wheels get the controller's own inputs (OwnInputs) every physics step: throttle 0..1,
//   brake 0..1, steering -1..1 times SteerAngleLimit(), handbrake 0..1, boost 0 or 1.
// - Not externally driven (the player): while CanControl() is set, the own inputs are copied each
//   step from InputRecord(), which game code writes.
// - Externally driven (the rival): game code writes OwnInputs() directly.
// - CanControl() clear: throttle, brake, steering and boost reach the wheels as 0 while the own
//   handbrake still applies, so a car held by its handbrake stands still with its engine running.
// ResetInputRecord() zeroes the record. Inputs are clamped inside the controller.
// Settings (tuning, maximum speed, sound volumes) are copied with the object, so a change made to
// a template reaches every later copy.
class CarController final : public BehaviourOf<CarController> {
public:
    CarController() = default;
    explicit CarController(const CarTuning& tuning);
    ~CarController() override;

    // The control flag.
    bool CanControl() const { return controls_.canControl; }
    void SetCanControl(bool canControl) { controls_.canControl = canControl; }
    bool IsExternallyDriven() const { return controls_.externallyDriven; }
    void SetExternallyDriven(bool external) { controls_.externallyDriven = external; }
    CarInputs& InputRecord() { return controls_.record; }
    void ResetInputRecord() { controls_.ResetInputRecord(); }
    CarInputs& OwnInputs() { return controls_.own; }
    const CarInputs& OwnInputs() const { return controls_.own; }
    // What reached the wheels in the last physics step.
    CarInputs WheelInputs() const;

    void StartEngine() { controls_.engineRunning = true; }
    // No drive and no engine sound; the brakes still work.
    void StopEngine() { controls_.engineRunning = false; }
    bool EngineRunning() const { return controls_.engineRunning; }

    // Clears the damage that hard impacts have done.
    void Repair() { controls_.damage = 0.0f; }
    float Damage() const { return controls_.damage; }

    // km/h along the car's forward direction, negative backwards.
    float SpeedKmh() const;
    // Degrees: the wheels' full lock at the current speed; it falls as the speed rises.
    float SteerAngleLimit() const;
    // km/h the car is governed to.
    float MaxSpeed() const { return controls_.maxSpeed > 0.0f ? controls_.maxSpeed : tuning_.topSpeed; }
    void SetMaxSpeed(float kmh);

    int Gear() const;              // 1.. forward, -1 reverse
    int GearDirection() const;     // 1 forward, -1 reverse
    bool IsChangingGear() const;
    bool IsCuttingGas() const;
    float Rpm() const;

    bool HighBeams() const { return highBeams_; }
    void SetHighBeams(bool on) { highBeams_ = on; }

    float IdleEngineVolume() const { return idleEngineVolume_; }
    void SetIdleEngineVolume(float volume);
    float MaxEngineVolume() const { return maxEngineVolume_; }
    void SetMaxEngineVolume(float volume);
    // 0..1 now: between idle and maximum by engine load, 0 with the engine stopped.
    float EngineVolume() const;

    // The car the player's spawn made active (the horn flashes its lights), or nullptr.
    static CarController* ActivePlayerVehicle() { return activePlayerVehicle_; }
    void MakeActivePlayerVehicle() { activePlayerVehicle_ = this; }

    const CarTuning& Tuning() const { return tuning_; }
    void SetTuning(const CarTuning& tuning);
    // The visible wheels the controller turns and spins (may be null).
    void SetWheelObjects(Transform* frontLeft, Transform* frontRight, Transform* rearLeft, Transform* rearRight);
    // The vehicle while the car is live in a scene, else nullptr.
    const Vehicle* GetVehicle() const { return vehicle_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    static void Fields(auto& field) {
        field(&Self::highBeams_, "highBeams");
        field(&Self::tuning_);
        field(&Self::controls_);
        field(&Self::idleEngineVolume_);
        field(&Self::maxEngineVolume_);
        field(&Self::wheels_);
    }
    void Inspect(Readout& inspection) const override;

private:
    void EnsureVehicle();

    CarTuning tuning_;
    CarControls controls_;
    bool highBeams_ = false;
    float idleEngineVolume_ = tuning_.idleEngineVolume;
    float maxEngineVolume_ = tuning_.maxEngineVolume;
    Transform* wheels_[Vehicle::kWheels] = {};
    std::unique_ptr<Vehicle> vehicle_;

    static inline CarController* activePlayerVehicle_ = nullptr;
};

}
