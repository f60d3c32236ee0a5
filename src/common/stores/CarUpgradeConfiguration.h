#pragma once

namespace Korvan::MenuScene {

// A car's base values and the values its highest upgrade level reaches, on the car's template.
class CarUpgradeConfiguration {
public:
    static constexpr int MaxSpeed = 600;   // km/h, full scale of the engine bars
    static constexpr int MaxUpgrade = 10;  // full scale of the handling and brake bars
    static constexpr int MaxLevel = 5;     // steps from base to upper bound

    float speed = 0.0f;                // km/h before upgrades, 160..600
    float handling = 2.0f;             // 0..10
    float braking = 2.0f;              // 0..10
    float maxUpgradeSpeed = 220.0f;    // km/h at the highest engine level, 200..600
    float maxUpgradeHandling = 6.0f;   // 1..10
    float maxUpgradeBrake = 6.0f;      // 1..10
};

}
