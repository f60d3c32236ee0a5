#include "engine/vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
// Pedal positions that count as pressed and as released for a change of direction.
constexpr float kPressed = 0.1f;
// A gear is left downward below this share of the previous gear's end, so changes do not hunt.
constexpr float kDownshiftShare = 0.8f;
// Float timers that count down by the step length land a hair above zero.
constexpr float kTimeEpsilon = 1e-5f;
}

void Gearbox::Configure(const Settings& settings) {
    settings_ = settings;
    settings_.gears = std::max(1, settings.gears);
    Reset();
}

void Gearbox::Reset() {
    gear_ = target_ = 1;
    phase_ = Phase::Engaged;
    timer_ = 0.0f;
    rpm_ = settings_.idleRpm;
}

void Gearbox::BeginChange(int target) {
    target_ = target;
    if (settings_.gasCutTime > kTimeEpsilon) {
        phase_ = Phase::CuttingGas;
        timer_ = settings_.gasCutTime;
    } else if (settings_.shiftTime > kTimeEpsilon) {
        phase_ = Phase::Changing;
        timer_ = settings_.shiftTime;
    } else {
        gear_ = target;
    }
}

void Gearbox::Update(float speed, float topSpeed, float reverseTopSpeed, float throttle, float brake, float dt) {
    if (!std::isfinite(speed)) speed = 0.0f;
    topSpeed = std::max(topSpeed, 1.0f);
    const int gears = settings_.gears;
    auto bandEnd = [&](int gear) { return topSpeed * static_cast<float>(gear) / static_cast<float>(gears); };

    // Each phase lasts whole steps: it ends in the step its time runs out, and the next starts there.
    if (phase_ != Phase::Engaged) {
        timer_ -= dt;
        if (timer_ <= kTimeEpsilon) {
            if (phase_ == Phase::CuttingGas && settings_.shiftTime > kTimeEpsilon) {
                phase_ = Phase::Changing;
                timer_ = settings_.shiftTime;
            } else {
                gear_ = target_;
                phase_ = Phase::Engaged;
            }
        }
    } else {
        const bool stopped = std::fabs(speed) < kNearlyStopped;
        if (gear_ > 0) {
            if (stopped && brake > kPressed && throttle < kPressed) {
                gear_ = target_ = -1;  // no gear to shift through: straight into reverse
            } else if (gear_ < gears && speed > bandEnd(gear_)) {
                BeginChange(gear_ + 1);
            } else if (gear_ > 1 && speed < bandEnd(gear_ - 1) * kDownshiftShare) {
                // Straight to the gear the speed belongs in: a car stopped dead by a crash must not
                // spend a second shifting down through every gear without drive.
                int target = gear_ - 1;
                while (target > 1 && speed < bandEnd(target - 1) * kDownshiftShare) --target;
                BeginChange(target);
            }
        } else if (speed > -kNearlyStopped && throttle > kPressed && brake < kPressed) {
            gear_ = target_ = 1;
        }
    }

    float share;
    if (gear_ < 0) {
        share = std::fabs(speed) / std::max(reverseTopSpeed, 1.0f);
    } else {
        const float start = gear_ > 1 ? bandEnd(gear_ - 1) * kDownshiftShare : 0.0f;
        share = (std::fabs(speed) - start) / std::max(bandEnd(gear_) - start, 0.1f);
    }
    // While the gas is cut and the gear changes, the engine falls back toward idle a little.
    if (phase_ != Phase::Engaged) share *= 0.85f;
    rpm_ = settings_.idleRpm + (settings_.maxRpm - settings_.idleRpm) * std::clamp(share, 0.0f, 1.0f);
}

}
