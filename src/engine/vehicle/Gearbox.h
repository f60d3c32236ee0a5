#pragma once

namespace Korvan::Engine {

// An automatic gearbox: gears by speed band, each change a brief gas cut and then the change
// itself, with no drive in between; reverse engages when the car is nearly stopped and braking.
class Gearbox final {
public:
    struct Settings {
        int gears = 5;
        float gasCutTime = 0.08f;  // s
        float shiftTime = 0.15f;   // s
        float idleRpm = 900.0f;
        float maxRpm = 6800.0f;
    };

    void Configure(const Settings& settings);
    void Reset();
    // speed: m/s along the car's forward direction; topSpeed: m/s of the highest gear's end.
    void Update(float speed, float topSpeed, float reverseTopSpeed, float throttle, float brake, float dt);

    int Gear() const { return gear_; }  // 1..gears forward, -1 reverse
    int Direction() const { return gear_ < 0 ? -1 : 1; }
    bool IsChangingGear() const { return phase_ == Phase::Changing; }
    bool IsCuttingGas() const { return phase_ == Phase::CuttingGas; }
    bool Engaged() const { return phase_ == Phase::Engaged; }
    float Rpm() const { return rpm_; }

    // Below this (m/s) the car counts as stopped for a change of direction.
    static constexpr float kNearlyStopped = 0.5f;

private:
    enum class Phase { Engaged, CuttingGas, Changing };
    void BeginChange(int target);

    Settings settings_;
    int gear_ = 1;
    int target_ = 1;
    Phase phase_ = Phase::Engaged;
    float timer_ = 0.0f;
    float rpm_ = 900.0f;
};

}
