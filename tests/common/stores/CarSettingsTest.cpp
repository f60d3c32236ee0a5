/*
 * Tests how CarSettings joins its stored file with the catalogue it is given, and when it writes.
 * Most tests plant a text, build the object from the directory and a catalogue, then look at the
 * merged cars, the text on disk or the captured log. The catalogue decides which cars exist, their
 * order and their price, while the file supplies ownership, levels and factors. A change made
 * through the object is on disk when the call returns, but loading by itself saves nothing where
 * that is checked. The last test leaves the directory out and runs text through FromText and
 * ToText.
 */
#include "common/stores/CarSettings.h"

#include "common/stores/RecordsFixture.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores::Impls {
namespace {

using Testing::Catalogue;
using Testing::RecordsTest;

// Keeps the list order, so one comparison checks both which cars exist and their sequence.
std::vector<std::int32_t> Ids(const CarSettings& settings) {
    std::vector<std::int32_t> ids;
    for (const auto& car : settings.GetCars()) ids.push_back(car.id);
    return ids;
}

// A stored car as the game writes it.
std::string StoredCar(std::int32_t id, bool unlocked, std::uint32_t price, int engine, float throttle) {
    // Doubled braces are literal ones in a fmt string. The fixed levels 2 and 3 and the factors
    // 0.5 and 0.25 differ from those of a new car, and the name X from the template's, so a test
    // can tell stored values from fresh ones.
    return fmt::format(R"({{"car":"X","id":{},"unlocked":{},"price":{},"engineLevel":{},"handlingLevel":2,)"
                       R"("brakeLevel":3,"throttleHelper":{},"steeringHelper":0.5,"brakingHelper":0.25}})",
                       id, unlocked, price, engine, throttle);
}

TEST_F(RecordsTest, CarSettingsFirstLaunchFollowsTheCatalogueAndWritesNothing) {
    // The ids are out of numeric order on purpose: a list sorted by id would fail the next check.
    const auto catalogue = Catalogue({{3, 0, true}, {1, 500}, {2, 900, false, 0.0f, 300.0f}});
    CarSettings settings(dir.Path(), catalogue);
    EXPECT_EQ(Ids(settings), (std::vector<std::int32_t>{3, 1, 2}));
    // Id and index are separate: car 1 is selected although it stands second, and index 0 belongs
    // to car 3.
    EXPECT_EQ(settings.CarId(), 1);
    EXPECT_EQ(settings.CarIndex(), 0);
    EXPECT_TRUE(settings.FreeUpgrades().empty());
    const auto& cars = settings.GetCars();
    for (const auto& car : cars) {
        EXPECT_EQ(car.engineLevel, 1);
        EXPECT_EQ(car.handlingLevel, 1);
        EXPECT_EQ(car.brakeLevel, 1);
    }
    EXPECT_TRUE(cars[0].unlocked);
    EXPECT_FALSE(cars[1].unlocked);
    EXPECT_EQ(cars[1].price, 500u);
    // Plain quotients of the configuration, unclamped.
    EXPECT_FLOAT_EQ(cars[0].throttleHelper, 200.0f / 300.0f);
    // These entries give no configuration of their own, so the quotients come from what Catalogue
    // fills in.
    EXPECT_FLOAT_EQ(cars[0].steeringHelper, 2.0f / 8.0f);
    EXPECT_FLOAT_EQ(cars[0].brakingHelper, 3.0f / 6.0f);
    EXPECT_EQ(cars[2].throttleHelper, 0.0f) << "a configuration with speed 0";
    // Cars() points into the list that GetCars() returns instead of holding copies, so a change
    // made through one is seen through the other.
    EXPECT_EQ(settings.Cars().at(1), &cars[1]);
    EXPECT_FALSE(Exists("CarSettings"));
}

TEST_F(RecordsTest, CarSettingsMergesTheFileWithTheCurrentCatalogue) {
    // Stored: cars 1 (owned, engine 4), 2 (engine 2) and 9, which the catalogue has dropped.
    Write("CarSettings", R"({"_carIndex":3,"_cars":[)" + StoredCar(1, true, 100, 4, 0.8f) + "," +
                             StoredCar(2, false, 200, 2, 0.7f) + "," + StoredCar(9, true, 300, 5, 1.0f) +
                             R"(],"_carId":2})");
    // Now: car 2 repriced, car 5 added between 1 and 2.
    const auto catalogue = Catalogue({{1, 100}, {5, 5000}, {2, 2500}});
    // Cars are matched by id, not position: stored car 2 was second in the file and is now third,
    // behind the added car 5.
    CarSettings settings(dir.Path(), catalogue);

    EXPECT_EQ(Ids(settings), (std::vector<std::int32_t>{1, 5, 2}));
    EXPECT_EQ(settings.CarIndex(), 0) << "_carIndex is not taken over";
    EXPECT_EQ(settings.CarId(), 2);
    const auto& cars = settings.GetCars();
    EXPECT_TRUE(cars[0].unlocked);
    EXPECT_EQ(cars[0].engineLevel, 4);
    EXPECT_EQ(cars[0].handlingLevel, 2);
    EXPECT_EQ(cars[0].brakeLevel, 3);
    EXPECT_FLOAT_EQ(cars[0].throttleHelper, 0.8f);
    EXPECT_EQ(cars[1].engineLevel, 1) << "an added car starts new";
    EXPECT_FLOAT_EQ(cars[1].throttleHelper, 200.0f / 300.0f);
    EXPECT_EQ(cars[2].price, 2500u) << "the catalogue's new price is taken over";
    EXPECT_FLOAT_EQ(cars[2].throttleHelper, 0.7f) << "factors are stored, not recomputed";
    EXPECT_EQ(settings.Cars().count(9), 0u);

    // Saving makes the merge permanent: car 9 is not in the new text, so its ownership and levels
    // are lost even if the catalogue takes it up again.
    settings.Save();
    const auto saved = nlohmann::json::parse(Text("CarSettings"));
    ASSERT_EQ(saved["_cars"].size(), 3u);
    EXPECT_EQ(saved["_cars"][2]["id"], 2);
    EXPECT_EQ(saved["_cars"][2]["car"], "Car2") << "the template's name";
    EXPECT_EQ(saved["_carIndex"], 0);
}

TEST_F(RecordsTest, CarSettingsWritesItsKeysInOrderWithShortFloats) {
    Write("CarSettings", R"({"_cars":[)" + StoredCar(1, true, 100, 2, 0.8f) + R"(],"_carId":1})");
    CarSettings settings(dir.Path(), Catalogue({{1, 100}}));
    // Added in the order Brake, Engine, yet written as type 0 before type 2: entries are ordered
    // by type, not by when they were added.
    settings.AddFreeUpgrades(UpgradeType::Brake, 2);
    settings.AddFreeUpgrades(UpgradeType::Engine, 1);
    // Comparing the whole text fixes key order, spacing and float form; 0.8f must appear as 0.8,
    // not as the longer digits of its double value.
    EXPECT_EQ(Text("CarSettings"),
              R"({"_carIndex":0,"_cars":[{"car":"Car1","id":1,"unlocked":true,"price":100,"engineLevel":2,)"
              R"("handlingLevel":2,"brakeLevel":3,"throttleHelper":0.8,"steeringHelper":0.5,"brakingHelper":0.25}],)"
              R"("_freeUpgrades":[{"type":0,"count":1},{"type":2,"count":2}],"_carId":1})");
}

TEST_F(RecordsTest, CarSettingsMigratesCarsWithoutIdAndSelectsCarOneWhenNoneIsStored) {
    // The two entries with id 0 come out as 1 and 2 in list order, so a new id does not follow the
    // position, which would give 3 for the last. Car 5 keeps its id.
    const auto catalogue = Catalogue({{0, 10}, {5, 20}, {0, 30}});
    CarSettings first(dir.Path(), catalogue);
    EXPECT_EQ(Ids(first), (std::vector<std::int32_t>{1, 5, 2}));
    EXPECT_EQ(first.CarId(), 1);

    // An absent _carId and a stored 0 both count as no selection.
    for (const char* file : {R"({"_cars":[]})", R"({"_carId":0})"}) {
        SCOPED_TRACE(file);
        Write("CarSettings", file);
        CarSettings settings(dir.Path(), Catalogue({{1, 10}, {2, 20}}));
        EXPECT_EQ(settings.CarId(), 1);
    }
}

TEST_F(RecordsTest, ASelectedCarTheCatalogueDroppedSelectsTheFirstCarInMemory) {
    const std::string file = R"({"_cars":[)" + StoredCar(7, true, 100, 1, 0.5f) + R"(],"_carId":7})";
    Write("CarSettings", file);
    Korvan::Testing::LogCapture log;
    // There is no car 1 here, so the fallback has to be the first car in the list and not a fixed
    // id.
    CarSettings settings(dir.Path(), Catalogue({{4, 0, true}, {6, 10}}));
    EXPECT_EQ(settings.CarId(), 4);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("7"), std::string::npos);
    EXPECT_EQ(Text("CarSettings"), file) << "the repair is not saved by loading";
}

TEST_F(RecordsTest, StoredLevelsOutsideOneToFiveAreClampedWithAWarning) {
    // Car 1 has three levels out of range: 9 becomes 5, while 0 and -4 become 1. Car 2 sits on
    // both bounds and must pass unchanged.
    Write("CarSettings", R"({"_cars":[{"id":1,"engineLevel":9,"handlingLevel":0,"brakeLevel":-4},)"
                         R"({"id":2,"engineLevel":5,"handlingLevel":1,"brakeLevel":3}]})");
    Korvan::Testing::LogCapture log;
    CarSettings settings(dir.Path(), Catalogue({{1, 10}, {2, 10}}));
    const auto& cars = settings.GetCars();
    EXPECT_EQ(cars[0].engineLevel, 5);
    EXPECT_EQ(cars[0].handlingLevel, 1);
    EXPECT_EQ(cars[0].brakeLevel, 1);
    EXPECT_EQ(cars[1].engineLevel, 5);
    EXPECT_EQ(cars[1].brakeLevel, 3);
    // One warning per clamped field, not per car or per file.
    EXPECT_EQ(log.Warnings().size(), 3u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RecordsTest, UnlockLowestCarOwnsTheFirstCarNotOwnedAndAlwaysSaves) {
    CarSettings settings(dir.Path(), Catalogue({{1, 0, true}, {2, 10}, {3, 20}}));
    settings.UnlockLowestCar();
    EXPECT_TRUE(settings.GetCars()[1].unlocked);
    EXPECT_FALSE(settings.GetCars()[2].unlocked);
    settings.UnlockLowestCar();
    EXPECT_TRUE(settings.GetCars()[2].unlocked);
    // Removed so that a write by the next call, which has no car left to unlock, shows as a new
    // file.
    std::filesystem::remove(File("CarSettings"));
    settings.UnlockLowestCar();
    EXPECT_TRUE(Exists("CarSettings")) << "written even when every car is owned";
}

TEST_F(RecordsTest, FreeUpgradesAreAddedAndUsedOneAtATime) {
    CarSettings settings(dir.Path(), Catalogue({{1, 10}}));
    settings.UseFreeUpgrade(UpgradeType::Handling);
    EXPECT_FALSE(Exists("CarSettings")) << "none held: nothing written";

    settings.AddFreeUpgrades(UpgradeType::Handling, 2);
    EXPECT_EQ(settings.FreeUpgrades().at(UpgradeType::Handling), 2);
    settings.UseFreeUpgrade(UpgradeType::Handling);
    settings.UseFreeUpgrade(UpgradeType::Handling);
    // The entry stays in the map with a count of 0 when used up; at() would throw if it were
    // erased.
    EXPECT_EQ(settings.FreeUpgrades().at(UpgradeType::Handling), 0);
    std::filesystem::remove(File("CarSettings"));
    settings.UseFreeUpgrade(UpgradeType::Handling);
    EXPECT_FALSE(Exists("CarSettings")) << "a count of 0: nothing written";

    settings.AddFreeUpgrades(UpgradeType::Engine, 2147483647);
    // 2147483647 is the largest std::int32_t; plain wrapping addition of 5 would give -2147483644.
    settings.AddFreeUpgrades(UpgradeType::Engine, 5);
    EXPECT_EQ(settings.FreeUpgrades().at(UpgradeType::Engine), 2147483647) << "saturates, never wraps";

    CarSettings reloaded(dir.Path(), Catalogue({{1, 10}}));
    // The maps also match on the used-up Handling entry, so counts of 0 are stored too.
    EXPECT_EQ(reloaded.FreeUpgrades(), settings.FreeUpgrades());
}

TEST_F(RecordsTest, FreeUpgradesOfAnUnknownTypeAreKeptAcrossASave) {
    // The extra key "tier" shows that the entry is carried as a whole, not rebuilt from type and
    // count.
    const std::string unknown = R"({"type":3,"count":4,"tier":"gold"})";
    Write("CarSettings", R"({"_carIndex":0,"_cars":[],"_freeUpgrades":[{"type":1,"count":2},)" + unknown + R"(],"_carId":1})");
    Korvan::Testing::LogCapture log;
    CarSettings settings(dir.Path(), Catalogue({{1, 10}}));
    // An unknown type stays out of the map callers see, and it does not make the file corrupt.
    EXPECT_EQ(settings.FreeUpgrades(), (std::map<UpgradeType, std::int32_t>{{UpgradeType::Handling, 2}}));
    EXPECT_TRUE(Aside("CarSettings").empty());
    EXPECT_TRUE(log.Errors().empty());

    settings.UseFreeUpgrade(UpgradeType::Handling);
    // The known entry is rewritten with its new count, and the unknown one follows it unchanged.
    EXPECT_NE(Text("CarSettings").find(R"("_freeUpgrades":[{"type":1,"count":1},)" + unknown + "]"), std::string::npos)
        << Text("CarSettings");
}

TEST_F(RecordsTest, CarIdToIndexGivesZeroForAnUnknownId) {
    CarSettings settings(dir.Path(), Catalogue({{4, 0}, {8, 10}, {2, 20}}));
    EXPECT_EQ(settings.CarIdToIndex(4), 0);
    EXPECT_EQ(settings.CarIdToIndex(2), 2);
    // 0 is also the index of the first car, so a caller cannot tell an unknown id from that car by
    // the result.
    EXPECT_EQ(settings.CarIdToIndex(99), 0);
}

TEST_F(RecordsTest, SelectingTheSelectedCarWritesNothing) {
    CarSettings settings(dir.Path(), Catalogue({{1, 0}, {2, 10}}));
    // Car 1 at index 0 is what a first launch selects, so neither call changes anything.
    settings.SetCarId(1);
    settings.SetCarIndex(0);
    EXPECT_FALSE(Exists("CarSettings"));
    settings.SetCarId(2);
    EXPECT_NE(Text("CarSettings").find(R"("_carId":2})"), std::string::npos);
}

TEST(CarSettingsText, EveryFloatReadsBackToTheSameBits) {
    // Factors are written in their shortest form; it must parse back to the very same float.
    std::uint32_t bits = 0x3F4CCCCDu;  // 0.8f
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, giving a pseudo-random sequence. The
        // fixed start makes each run test the same bit patterns, so a failure can be repeated.
        bits = bits * 1664525u + 1013904223u;
        float value;
        // Copying the bytes reinterprets them as a float without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&value, &bits, sizeof value);
        // JSON has no notation for infinity or NaN, so such patterns cannot be stored at all.
        if (!std::isfinite(value)) continue;
        const std::string file = R"({"_cars":[{"throttleHelper":)" + fmt::format("{}", value) + "}]}";
        std::string error;
        const auto parsed = CarSettings::FromText(file, error);
        ASSERT_TRUE(parsed) << error;
        std::string text;
        CarSettings::ToText(*parsed, text);
        const auto again = CarSettings::FromText(text, error);
        ASSERT_TRUE(again) << error;
        const float back = again->GetCars()[0].throttleHelper;
        // Compares bytes because == would accept -0.0 for 0.0 and so miss a lost sign.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

}
}
