#pragma once
#include "common/stores/CarUpgradeValues.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::MenuScene {

// The upgrade configuration on a car's template (and so on every copy of it).
class CarUpgradeConfiguration final : public Engine::BehaviourOf<CarUpgradeConfiguration>, public CarUpgradeValues {
public:
    static constexpr int MaxSpeed = 600;   // km/h, full scale of the engine bars
    static constexpr int MaxUpgrade = 10;  // full scale of the handling and brake bars
    static constexpr int MaxLevel = 5;     // steps from base to upper bound

    CarUpgradeConfiguration() = default;
    explicit CarUpgradeConfiguration(const CarUpgradeValues& values) : CarUpgradeValues(values) {}

    static void Fields(auto& field) {
        field(&Self::speed, "speed");
        field(&Self::handling, "handling");
        field(&Self::braking, "braking");
        field(&Self::maxUpgradeSpeed, "maxUpgradeSpeed");
        field(&Self::maxUpgradeHandling, "maxUpgradeHandling");
        field(&Self::maxUpgradeBrake, "maxUpgradeBrake");
    }
};

}
