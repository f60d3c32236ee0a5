#pragma once
#include "common/stores/UpgradeType.h"

#include <array>
#include <cstdint>

namespace Korvan::Common::Stores::Impls {
struct Car;
}

namespace Korvan::MenuScene {
struct CarUpgradeValues;
}

namespace Korvan::Common {

class CarUpgradeItemView;
class NoCurrencyView;

// What the garage and the game-over panel do alike with their three upgrade rows (engine,
// handling, brake, in UpgradeType order): show a car's levels, prices and bars, and buy a level.
struct CarUpgradeRows {
    using Rows = std::array<CarUpgradeItemView*, 3>;

    static void Update(const Rows& rows, const Stores::Impls::Car& car, const MenuScene::CarUpgradeValues& config);
    // One level of type for the price the row showed; when the currency does not suffice the notice
    // shows and nothing is bought. True when bought.
    static bool Upgrade(Stores::Impls::Car& car, const MenuScene::CarUpgradeValues& config, UpgradeType type,
                        std::uint32_t price, NoCurrencyView* notice);
};

}
