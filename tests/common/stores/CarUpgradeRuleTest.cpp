/*
 * Tests the rule that prices and applies car upgrades. Load builds the three records in the
 * fixture's directory over one catalogue and sets the rule on top, so the effects of Apply can be
 * read from memory, from disk and from the car's template. The price comes from UpgradePrice,
 * which depends on the level and the free upgrades held; the caller hands it to Apply, which
 * charges it, raises the level, updates the factor and saves. The arithmetic for prices, factors
 * and speeds is also checked on plain values without Apply.
 */
#include "common/stores/CarUpgradeRule.h"
#include "common/stores/CarUpgradeConfiguration.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarController.h"

namespace Korvan::Common::Stores {
namespace {

using Impls::Car;
using MenuScene::CarUpgradeConfiguration;
using Testing::Catalogue;

class CarUpgradeRuleTest : public Testing::RecordsTest {
protected:
    // The rule works on the records themselves, so it must be built after them. A test calls this
    // before using CarAt, Config or rule, which are empty until then.
    void Load(std::initializer_list<Testing::CatalogueCar> cars) {
        catalogue = Catalogue(cars);
        gameSettings.emplace(dir.Path());
        carSettings.emplace(dir.Path(), catalogue);
        gameData.emplace(dir.Path());
        rule.emplace(*gameSettings, *carSettings, *gameData);
    }
    Car& CarAt(std::size_t i) { return carSettings->GetCars()[i]; }
    // The list follows catalogue order, so one index serves both CarAt and Config.
    const MenuScene::CarUpgradeValues& Config(std::size_t i) { return catalogue.cars[i].upgradeConfiguration; }

    PlayerCars catalogue;
    std::optional<Impls::GameSettings> gameSettings;
    std::optional<Impls::CarSettings> carSettings;
    std::optional<Impls::GameData> gameData;
    // Declared last so that it is destroyed first, before the records it was built on.
    std::optional<CarUpgradeRule> rule;
};

TEST_F(CarUpgradeRuleTest, PriceIsTheLevelTimesATenthOfThePriceRoundedDown) {
    struct Case {
        std::uint32_t price;
        std::int32_t level;
        std::uint32_t want;
    };
    // The tenth is rounded before it is multiplied: 1999 at level 4 is 199 x 4 = 796, where
    // multiplying first would give 799. Likewise 255 at level 2 gives 50, not 51.
    const Case cases[] = {
        {1000, 1, 100}, {1000, 2, 200}, {1000, 3, 300}, {1000, 4, 400},
        {1999, 1, 199}, {1999, 2, 398}, {1999, 3, 597}, {1999, 4, 796},
        {255, 2, 50},
        {9, 1, 0},      {9, 4, 0},      {0, 3, 0},
        {4294967295u, 4, 1717986916u},  // 4 x 429496729 still fits
    };
    Load({{1, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.price << " level " << c.level);
        Car car;
        car.price = c.price;
        // Equal levels let one expected price serve all three upgrade types.
        car.engineLevel = car.handlingLevel = car.brakeLevel = c.level;
        for (auto type : {UpgradeType::Engine, UpgradeType::Handling, UpgradeType::Brake}) {
            EXPECT_EQ(rule->UpgradePrice(car, type), c.want);
        }
    }
}

TEST_F(CarUpgradeRuleTest, FourUpgradesReachTheMaximumLevelAndCostThePriceInTotal) {
    Load({{1, 1000, true}});
    gameData->SetCurrency(1000);
    Car& car = CarAt(0);
    std::uint32_t paid = 0;
    // Levels 1 to 4 cost 100 + 200 + 300 + 400 = 1000, so the loop ends at level 5 with the
    // currency used up exactly.
    while (!CarUpgradeRule::IsMaxLevel(car, UpgradeType::Handling)) {
        const std::uint32_t price = rule->UpgradePrice(car, UpgradeType::Handling);
        ASSERT_TRUE(rule->Apply(car, Config(0), UpgradeType::Handling, price));
        paid += price;
    }
    EXPECT_EQ(car.handlingLevel, 5);
    EXPECT_EQ(paid, 1000u);
    EXPECT_EQ(gameData->Currency(), 0u) << "currency exactly equal to the price goes through";
    EXPECT_FALSE(CarUpgradeRule::IsMaxLevel(car, UpgradeType::Engine));
}

TEST_F(CarUpgradeRuleTest, FactorsAndTopSpeedMoveAFifthOfTheWayPerLevel) {
    CarUpgradeConfiguration config;
    config.speed = 200;
    config.maxUpgradeSpeed = 300;
    config.handling = 2;
    config.maxUpgradeHandling = 7;
    config.braking = 10;  // above its bound: clamped to 1
    config.maxUpgradeBrake = 5;
    // The start is 200/300 and the span 100/300; two fifths of the span on top make 0.8. In the
    // same way the top speed is 200 + 100 / 5 x 2 = 240.
    EXPECT_FLOAT_EQ(CarUpgradeRule::Factor(config, UpgradeType::Engine, 2), 0.8f);
    EXPECT_FLOAT_EQ(CarUpgradeRule::Factor(config, UpgradeType::Engine, 5), 1.0f);
    EXPECT_FLOAT_EQ(CarUpgradeRule::TopSpeed(config, 2), 240.0f);
    // Level 1 already counts one step: 2/7 plus a fifth of 5/7 is 3/7.
    EXPECT_FLOAT_EQ(CarUpgradeRule::Factor(config, UpgradeType::Handling, 1), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(CarUpgradeRule::Factor(config, UpgradeType::Brake, 1), 1.0f);

    const auto engine = CarUpgradeRule::ProgressValues(config, UpgradeType::Engine, 2);
    // Engine values are divided by 600 here and handling ones by 10, not by the car's own maximum
    // as in Factor: 300/600 is 0.5 and 7/10 is 0.7. Level 0 leaves just the base value, 2/10.
    EXPECT_FLOAT_EQ(engine.current, 200.0f / 600 + 100.0f / 600 / 5 * 2);
    EXPECT_FLOAT_EQ(engine.max, 0.5f);
    const auto handling = CarUpgradeRule::ProgressValues(config, UpgradeType::Handling, 0);
    EXPECT_FLOAT_EQ(handling.current, 0.2f);
    EXPECT_FLOAT_EQ(handling.max, 0.7f);
}

TEST_F(CarUpgradeRuleTest, AnUpgradeChangesTheCarAndCurrencyAndIsOnDiskAtOnce) {
    Load({{1, 0, true}, {2, 1000, true}});
    // A first launch starts with 1000 currency, so paying 100 leaves 900.
    ASSERT_TRUE(rule->Apply(CarAt(1), Config(1), UpgradeType::Engine, 100));
    EXPECT_EQ(gameData->Currency(), 900u);
    EXPECT_EQ(CarAt(1).engineLevel, 2);
    EXPECT_FLOAT_EQ(CarAt(1).throttleHelper, 0.8f);

    Impls::CarSettings reloaded(dir.Path(), catalogue);
    EXPECT_EQ(reloaded.GetCars()[1].engineLevel, 2);
    EXPECT_FLOAT_EQ(reloaded.GetCars()[1].throttleHelper, 0.8f);
    EXPECT_EQ(Impls::GameData(dir.Path()).Currency(), 900u);
    EXPECT_TRUE(Exists("GameSettings")) << "every record is saved";
}

TEST_F(CarUpgradeRuleTest, AnEngineUpgradeRaisesTheTemplatesTopSpeedAndOthersLeaveIt) {
    Load({{1, 0, true}, {2, 1000, true}});
    Engine::SceneObject& tmpl = Engine::Templates::Create("UpgradeRuleTestCar");
    auto& controller = tmpl.AddComponent<Engine::CarController>();
    // Links the stored car to the template, through which the rule reaches the controller.
    CarAt(1).car = &tmpl;
    const float before = controller.MaxSpeed();
    ASSERT_TRUE(rule->Apply(CarAt(1), Config(1), UpgradeType::Handling, 100));
    EXPECT_FLOAT_EQ(controller.MaxSpeed(), before);
    ASSERT_TRUE(rule->Apply(CarAt(1), Config(1), UpgradeType::Engine, 100));
    // The engine is at level 2 here, since the handling upgrade before it raised another level.
    EXPECT_FLOAT_EQ(controller.MaxSpeed(), CarUpgradeRule::TopSpeed(Config(1), 2));
    // Templates is shared by the whole process, so the test's own template must not stay behind
    // for later tests.
    Engine::Templates::Clear();
}

TEST_F(CarUpgradeRuleTest, NotEnoughCurrencyChangesAndWritesNothing) {
    Load({{1, 1000, true}});
    // One short of the price, the closest amount that must be refused.
    gameData->SetCurrency(99);
    const std::string before = Text("GameData");
    // With the file gone, even a save of unchanged data would show, as the file would exist again.
    std::filesystem::remove(File("GameData"));
    EXPECT_FALSE(rule->Apply(CarAt(0), Config(0), UpgradeType::Brake, 100));
    EXPECT_EQ(gameData->Currency(), 99u);
    EXPECT_EQ(CarAt(0).brakeLevel, 1);
    EXPECT_FALSE(Exists("GameData"));
    EXPECT_FALSE(Exists("CarSettings"));
}

TEST_F(CarUpgradeRuleTest, FreeUpgradesMakeThePriceZeroOnEveryCarUntilUsedUp) {
    Load({{1, 1000, true}, {2, 5000, true}, {3, 5, true}});
    carSettings->AddFreeUpgrades(UpgradeType::Brake, 2);
    gameData->SetCurrency(0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rule->UpgradePrice(CarAt(i), UpgradeType::Brake), 0u);
    // Free upgrades count per type: holding some for the brake leaves the engine at its normal
    // price.
    EXPECT_EQ(rule->UpgradePrice(CarAt(0), UpgradeType::Engine), 100u);

    // The price is asked again before each Apply, because it returns to normal once the count
    // reaches 0.
    ASSERT_TRUE(rule->Apply(CarAt(1), Config(1), UpgradeType::Brake, rule->UpgradePrice(CarAt(1), UpgradeType::Brake)));
    // A car priced under 10 costs nothing anyway, and still uses up a free upgrade.
    ASSERT_TRUE(rule->Apply(CarAt(2), Config(2), UpgradeType::Brake, rule->UpgradePrice(CarAt(2), UpgradeType::Brake)));
    EXPECT_EQ(carSettings->FreeUpgrades().at(UpgradeType::Brake), 0);

    EXPECT_EQ(rule->UpgradePrice(CarAt(1), UpgradeType::Brake), 1000u) << "level 2 at the normal price";
    // The currency is still 0, so with no free upgrade left the full price is refused.
    EXPECT_FALSE(rule->Apply(CarAt(1), Config(1), UpgradeType::Brake, 1000));
    EXPECT_EQ(CarAt(1).brakeLevel, 2);
    EXPECT_EQ(CarAt(2).brakeLevel, 2);
    EXPECT_EQ(Impls::CarSettings(dir.Path(), catalogue).FreeUpgrades().at(UpgradeType::Brake), 0);
}

}
}
