#pragma once
#include "engine/vehicle/CarInputs.h"

namespace Korvan::Engine {

// What game code decides about a car, read by its vehicle once per physics step.
//
// The rule that makes the car controller's uses consistent:
// - The wheels get the car's own inputs (`own`) every step.
// - A car driven by the player (not externally driven): while `canControl` is set, `own` is copied
//   each step from `record`, the input record that game code writes.
// - An externally driven car (the rival): game code writes `own` directly; `record` is unused.
// - `canControl` clear: throttle, brake, steering and boost reach the wheels as 0, while the own
//   handbrake still applies, so a car held by its handbrake stands still with its engine running.
struct CarControls {
    CarInputs own;
    CarInputs record;
    bool canControl = false;
    bool externallyDriven = false;
    bool engineRunning = false;
    float maxSpeed = 0.0f;  // km/h; 0 means the tuning's top speed
    float damage = 0.0f;    // 0..1, from hard impacts

    // The inputs that reach the wheels in this step, clamped; copies the record first (see above).
    CarInputs TakeWheelInputs();
    void ResetInputRecord() { record = CarInputs{}; }
};

}
