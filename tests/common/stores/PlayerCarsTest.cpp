/*
 * Checks that the shipped car catalogue loads and climbs in price and speed from car to car, and
 * that broken catalogues are refused with a fitting reason. Entry builds the JSON text of one
 * valid car, and the refusal tests combine such entries or spoil parts of them. Parse is tested on
 * texts, Load on files, where the message also has to name the file.
 */
#include "common/stores/PlayerCars.h"

#include "common/stores/RecordsFixture.h"

#include <fmt/format.h>

namespace Korvan::Common::Stores {
namespace {

// In the order of the catalogue: the names are compared by index, so moving or adding a car there
// means changing this list too.
const char* kNames[] = {"CarCompact", "CarHatch", "CarSaloon", "CarCoupe",
                        "CarMuscle",  "CarRally", "CarGT",     "CarHyper"};

TEST(PlayerCars, TheShippedCatalogueLoadsWithAPriceLadderAndAClearProgression) {
    PlayerCars cars;
    std::string error;
    ASSERT_TRUE(PlayerCars::Load(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "PlayerCars.json", cars, error))
        << error;
    // Has to stop the test on failure, because front() needs a car and kNames has just eight names
    // to index.
    ASSERT_EQ(cars.cars.size(), 8u);
    const auto& first = cars.cars.front();
    EXPECT_EQ(first.id, 1);
    EXPECT_TRUE(first.unlock);
    // Priced as its class, so its upgrades cost something; the first is more than a new player holds.
    EXPECT_GT(first.price / 10, 1000u);
    EXPECT_GE(cars.cars.back().price, 100000u);
    EXPECT_LE(cars.cars.back().price, 200000u);
    for (std::size_t i = 0; i < cars.cars.size(); ++i) {
        const auto& car = cars.cars[i];
        SCOPED_TRACE(car.carName);
        EXPECT_EQ(car.carName, kNames[i]);
        // The first car has no predecessor to compare with, and it is the one that starts
        // unlocked.
        if (i == 0) continue;
        const auto& before = cars.cars[i - 1];
        EXPECT_FALSE(car.unlock);
        EXPECT_GT(car.price, before.price);
        EXPECT_GT(car.upgradeConfiguration.speed, before.upgradeConfiguration.speed);
        // The speed ceiling may stay level between neighbours, while price and starting speed have
        // to rise strictly.
        EXPECT_GE(car.upgradeConfiguration.maxUpgradeSpeed, before.upgradeConfiguration.maxUpgradeSpeed);
    }
    EXPECT_EQ(first.upgradeConfiguration.speed, 160.0f);
    EXPECT_GE(cars.cars.back().upgradeConfiguration.maxUpgradeSpeed, 300.0f);
    EXPECT_EQ(first.upgradeConfiguration.handling, 2.0f);
    EXPECT_GE(cars.cars.back().upgradeConfiguration.maxUpgradeHandling, 6.0f);
    EXPECT_GE(cars.cars.back().upgradeConfiguration.maxUpgradeBrake, 6.0f);
}

// An empty name or config selects the default, so Entry(2) is "Car2" with a speed of 160 that can
// reach 220. The doubled braces are how fmt writes literal ones.
std::string Entry(int id, const std::string& name = "", const std::string& config = "") {
    return fmt::format(R"({{"car":"{}","id":{},"unlock":false,"price":100,"upgradeConfiguration":{}}})",
                       name.empty() ? "Car" + std::to_string(id) : name, id,
                       config.empty() ? R"({"speed":160,"handling":2,"braking":2,"maxUpgradeSpeed":220,)"
                                        R"("maxUpgradeHandling":6,"maxUpgradeBrake":6})"
                                      : config);
}

TEST(PlayerCars, ABrokenCatalogueIsRefusedWithOneClearReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Some texts break more than one rule and so pin down which fault is reported: a price of -5
    // beside an empty upgradeConfiguration has to be refused for the price, and an empty car name
    // for the name.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"cars":[)" + Entry(1), "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"cars":[]})", "no cars"},
        {R"({})", "no cars"},
        {R"({"cars":{}})", "not an array"},
        {R"({"cars":[)" + Entry(1) + "," + Entry(2) + "," + Entry(1, "Other") + "]}", "the id 1 is taken twice"},
        {R"({"cars":[)" + Entry(1) + "," + Entry(2, "Car1") + "]}", "\"Car1\" is used twice"},
        {R"({"cars":[{"car":"A","id":1,"unlock":true,"price":0}]})", "\"upgradeConfiguration\" is missing"},
        {R"({"cars":[{"car":"A","id":"1","unlock":true,"price":0,"upgradeConfiguration":{}}]})", "\"id\" is not an integer"},
        {R"({"cars":[{"car":"A","id":1,"unlock":true,"price":-5,"upgradeConfiguration":{}}]})", "\"price\" is -5"},
        {R"({"cars":[)" + Entry(1, "", R"({"speed":160})") + "]}", "\"handling\" is missing"},
        {R"({"cars":[)" + Entry(1, "", R"({"speed":160,"handling":2,"braking":2,"maxUpgradeSpeed":0,)"
                                      R"("maxUpgradeHandling":6,"maxUpgradeBrake":6})") + "]}",
         "\"maxUpgradeSpeed\" is 0, outside 200..600"},
        {R"({"cars":[{"car":"","id":1,"unlock":true,"price":0,"upgradeConfiguration":{}}]})", "names no template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerCars cars;
        std::string error;
        EXPECT_FALSE(PlayerCars::Parse(c.text, cars, error));
        // Only a part of the message is compared, so its wording around the reason may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refusal leaves no cars behind, even when the fault is in the third entry after two
        // good ones, as with the repeated id 1.
        EXPECT_TRUE(cars.cars.empty());
    }
}

TEST(PlayerCars, LoadNamesTheFileInItsOneLine) {
    Korvan::Testing::TempDir dir;
    PlayerCars cars;
    std::string error;
    EXPECT_FALSE(PlayerCars::Load(dir / "PlayerCars.json", cars, error));
    EXPECT_NE(error.find("PlayerCars.json is missing"), std::string::npos) << error;
    // The second entry gets another name, so that the id is the only thing the two share and the
    // reason must be the id.
    Korvan::Testing::WriteText(dir / "PlayerCars.json", R"({"cars":[)" + Entry(1) + "," + Entry(1, "B") + "]}");
    EXPECT_FALSE(PlayerCars::Load(dir / "PlayerCars.json", cars, error));
    EXPECT_NE(error.find("PlayerCars.json"), std::string::npos) << error;
    EXPECT_NE(error.find("taken twice"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}
}
