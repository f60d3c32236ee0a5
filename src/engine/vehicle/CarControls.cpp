/*
 * Turns the inputs game code wrote into those the wheels get, working on a clamped copy.
 */
#include "engine/vehicle/CarControls.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
// std::clamp would return NaN unchanged, as comparisons with it are false.
float Clamp(float value, float lo, float hi) { return std::isnan(value) ? 0.0f : std::clamp(value, lo, hi); }
}

CarInputs CarInputs::Clamped() const {
    return {Clamp(throttle, 0.0f, 1.0f), Clamp(brake, 0.0f, 1.0f), Clamp(steering, -1.0f, 1.0f),
            Clamp(handbrake, 0.0f, 1.0f), Clamp(boost, 0.0f, 1.0f) >= 0.5f ? 1.0f : 0.0f};
}

CarInputs CarControls::TakeWheelInputs() {
    if (canControl && !externallyDriven) own = record;
    CarInputs wheels = own.Clamped();
    // Only the copy is zeroed; `own` keeps its values.
    if (!canControl) {
        wheels.throttle = 0.0f;
        wheels.brake = 0.0f;
        wheels.steering = 0.0f;
        wheels.boost = 0.0f;
    }
    return wheels;
}

}
