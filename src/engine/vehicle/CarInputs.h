#pragma once

namespace Korvan::Engine {

// One set of driving inputs. Values outside their ranges are clamped where they are used.
struct CarInputs {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float steering = 0.0f;   // -1..1, times the current steering limit; positive steers right (+x)
    float handbrake = 0.0f;  // 0..1
    float boost = 0.0f;      // 0 or 1

    // In range, NaN as 0, boost rounded to 0 or 1.
    CarInputs Clamped() const;
    bool operator==(const CarInputs&) const = default;
};

}
