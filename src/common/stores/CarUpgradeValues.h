#pragma once

namespace Korvan::MenuScene {

// A car's base values and the values its highest upgrade level reaches: what the catalogue holds
// for each car and what the CarUpgradeConfiguration on its template carries.
struct CarUpgradeValues {
    float speed = 0.0f;                // km/h before upgrades, 160..600
    float handling = 2.0f;             // 0..10
    float braking = 2.0f;              // 0..10
    float maxUpgradeSpeed = 220.0f;    // km/h at the highest engine level, 200..600
    float maxUpgradeHandling = 6.0f;   // 1..10
    float maxUpgradeBrake = 6.0f;      // 1..10
};

}
