#pragma once
#include "common/stores/UpgradeType.h"

#include <cstdint>

namespace Korvan::Rewards {

// What a daily item or a wheel segment pays.
struct Prize {
    enum class Kind { Currency, FreeUpgrades, Car };

    Kind kind = Kind::Currency;
    std::uint32_t amount = 0;  // currency, or the number of free upgrades
    Common::UpgradeType upgrade = Common::UpgradeType::Engine;

    static constexpr Prize Currency(std::uint32_t amount) { return {Kind::Currency, amount, Common::UpgradeType::Engine}; }
    static constexpr Prize Upgrades(Common::UpgradeType type, std::uint32_t count) { return {Kind::FreeUpgrades, count, type}; }
    // The first catalogue car not owned yet; nothing when every car is owned.
    static constexpr Prize LowestCar() { return {Kind::Car, 1, Common::UpgradeType::Engine}; }
};

}
