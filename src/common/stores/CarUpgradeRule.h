#pragma once
#include "common/stores/Car.h"
#include "common/stores/CarUpgradeValues.h"
#include "common/stores/UpgradeType.h"

#include <cstdint>

namespace Korvan::Common::Stores::Impls {
class CarSettings;
class GameData;
class GameSettings;
}

namespace Korvan::Common::Stores {

class Storage;

// How a car's engine, handling and brake are upgraded: one rule for the garage and for the
// game-over panel. Each level moves the quality's factor a fifth of the way from the car's base
// value toward its upper bound.
class CarUpgradeRule final {
public:
    struct Progress {
        float current;  // the bar's value at the level, as a fraction of the bar's scale
        float max;      // the upper bound, as a fraction of the bar's scale
    };

    CarUpgradeRule(Impls::GameSettings& gameSettings, Impls::CarSettings& carSettings, Impls::GameData& gameData);
    // On the records of the process (what the garage and the game-over panel use).
    explicit CarUpgradeRule(Storage& storage);

    // 0 while a free upgrade of the type is held, else level x (price / 10).
    std::uint32_t UpgradePrice(const Impls::Car& car, UpgradeType type) const;
    static bool IsMaxLevel(const Impls::Car& car, UpgradeType type);
    static Progress ProgressValues(const MenuScene::CarUpgradeValues& config, UpgradeType type,
                                   std::int32_t level);
    // (base + (bound - base) / 5 x level) / bound, clamped to 0..1.
    static float Factor(const MenuScene::CarUpgradeValues& config, UpgradeType type, std::int32_t level);
    // The car controller's top speed at an engine level, km/h.
    static float TopSpeed(const MenuScene::CarUpgradeValues& config, std::int32_t engineLevel);
    static std::int32_t Level(const Impls::Car& car, UpgradeType type);

    // Buys one level for shownPrice (the price the panel showed; 0 uses up a free upgrade) and
    // saves every record. False, with nothing bought, when the currency does not suffice: the
    // caller then shows its no-currency notice.
    bool Apply(Impls::Car& car, const MenuScene::CarUpgradeValues& config, UpgradeType type,
               std::uint32_t shownPrice);

private:
    void SaveAll();

    Impls::GameSettings& _gameSettings;
    Impls::CarSettings& _carSettings;
    Impls::GameData& _gameData;
};

}
