/*
 * Prices and buys one-level upgrades of a car's engine, handling or brake. The helpers in the
 * unnamed namespace turn an UpgradeType into its config values, level field or factor field, so
 * that the formulas below are written once for all three. A caller shows the result of
 * UpgradePrice and hands it back to Apply, which pays, raises the level, recomputes the factor and
 * saves the records. The rule holds those records by reference, so they must outlive it.
 */
#include "common/stores/CarUpgradeRule.h"

#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"

#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"

#include <algorithm>

namespace Korvan::Common::Stores {

using MenuScene::CarUpgradeConfiguration;

namespace {

struct Quality {
    float base;
    float bound;
    float scale;
};

Quality QualityOf(const MenuScene::CarUpgradeValues& config, UpgradeType type) {
    switch (type) {
        case UpgradeType::Engine:
            return {config.speed, config.maxUpgradeSpeed, static_cast<float>(CarUpgradeConfiguration::MaxSpeed)};
        case UpgradeType::Handling:
            return {config.handling, config.maxUpgradeHandling,
                    static_cast<float>(CarUpgradeConfiguration::MaxUpgrade)};
        case UpgradeType::Brake:
            return {config.braking, config.maxUpgradeBrake, static_cast<float>(CarUpgradeConfiguration::MaxUpgrade)};
    }
    // For a value outside the enumeration: bound and scale are 1 because callers divide by them.
    return {0.0f, 1.0f, 1.0f};
}

// C deduces to a const or a plain Car, so Level gets a read-only reference and Apply one it can
// write through.
template <class C>
auto& LevelField(C& car, UpgradeType type) {
    switch (type) {
        case UpgradeType::Engine: return car.engineLevel;
        case UpgradeType::Handling: return car.handlingLevel;
        case UpgradeType::Brake: return car.brakeLevel;
    }
    return car.engineLevel;
}

float& FactorField(Impls::Car& car, UpgradeType type) {
    switch (type) {
        case UpgradeType::Engine: return car.throttleHelper;
        case UpgradeType::Handling: return car.steeringHelper;
        case UpgradeType::Brake: return car.brakingHelper;
    }
    return car.throttleHelper;
}

constexpr float kSteps = static_cast<float>(CarUpgradeConfiguration::MaxLevel);

}

CarUpgradeRule::CarUpgradeRule(Impls::GameSettings& gameSettings, Impls::CarSettings& carSettings,
                               Impls::GameData& gameData)
    : _gameSettings(gameSettings), _carSettings(carSettings), _gameData(gameData) {}

CarUpgradeRule::CarUpgradeRule(Storage& storage)
    : CarUpgradeRule(storage.GameSettings(), storage.CarSettings(), storage.GameData()) {}

std::int32_t CarUpgradeRule::Level(const Impls::Car& car, UpgradeType type) {
    return LevelField(car, type);
}

std::uint32_t CarUpgradeRule::UpgradePrice(const Impls::Car& car, UpgradeType type) const {
    const auto& free = _carSettings.FreeUpgrades();
    if (const auto it = free.find(type); it != free.end() && it->second > 0) return 0;
    // The division comes first and drops the remainder: a price of 25999 at level 3 costs 3 x 2599
    // = 7797.
    return static_cast<std::uint32_t>(Level(car, type)) * (car.price / 10u);
}

bool CarUpgradeRule::IsMaxLevel(const Impls::Car& car, UpgradeType type) { return Level(car, type) > 4; }

CarUpgradeRule::Progress CarUpgradeRule::ProgressValues(const MenuScene::CarUpgradeValues& config, UpgradeType type,
                                                        std::int32_t level) {
    const Quality q = QualityOf(config, type);
    // Level 0 gives base / scale, and level kSteps brings current up to max.
    return {q.base / q.scale + (q.bound - q.base) / q.scale / kSteps * static_cast<float>(level), q.bound / q.scale};
}

float CarUpgradeRule::Factor(const MenuScene::CarUpgradeValues& config, UpgradeType type, std::int32_t level) {
    const Quality q = QualityOf(config, type);
    // Base 2, bound 6 and level 3 give (2 + 0.8 x 3) / 6, about 0.73.
    return std::clamp((q.base + (q.bound - q.base) / kSteps * static_cast<float>(level)) / q.bound, 0.0f, 1.0f);
}

float CarUpgradeRule::TopSpeed(const MenuScene::CarUpgradeValues& config, std::int32_t engineLevel) {
    return config.speed + (config.maxUpgradeSpeed - config.speed) / kSteps * static_cast<float>(engineLevel);
}

bool CarUpgradeRule::Apply(Impls::Car& car, const MenuScene::CarUpgradeValues& config, UpgradeType type,
                           std::uint32_t shownPrice) {
    // Using up the free upgrade before the currency check is harmless, since an unsigned currency
    // cannot be below a price of 0.
    if (shownPrice == 0) _carSettings.UseFreeUpgrade(type);
    if (_gameData.Currency() < shownPrice) return false;
    // The check above keeps this unsigned subtraction from wrapping.
    _gameData.SetCurrency(_gameData.Currency() - shownPrice);
    // A reference into the car, so the increment changes the record itself and Factor below sees
    // the new level.
    std::int32_t& level = LevelField(car, type);
    ++level;
    FactorField(car, type) = Factor(config, type, level);
    // The template keeps the new top speed for the process, so every later copy starts with it.
    if (type == UpgradeType::Engine && car.car) {
        if (auto* controller = car.car->GetComponent<Engine::CarController>()) {
            controller->SetMaxSpeed(TopSpeed(config, level));
        }
    }
    // Level and factor were changed through plain references, which write no file by themselves.
    SaveAll();
    return true;
}

void CarUpgradeRule::SaveAll() {
    _gameSettings.Save();
    _carSettings.Save();
    _gameData.Save();
}

}
