/*
 * Checks that the shared tuning table has an entry under the carName of each car in the shipped
 * catalogue, so a car added there without a tuning fails here.
 */
#include "common/stores/CarTunings.h"

#include "common/stores/PlayerCars.h"
#include "engine/vehicle/CarTuningTable.h"

#include <gtest/gtest.h>

namespace Korvan::Common::Stores {
namespace {

TEST(CarTunings, EveryShippedCatalogueCarHasATuningOfItsOwn) {
    PlayerCars catalogue;
    std::string error;
    ASSERT_TRUE(PlayerCars::Load(PlayerCars::AssetPath(), catalogue, error)) << error;
    EXPECT_EQ(CarTunings::AssetPath().filename(), "CarTuning.json");
    const Engine::CarTuningTable& tunings = CarTunings::Shared();
    for (const auto& car : catalogue.cars) EXPECT_TRUE(tunings.Has(car.carName)) << car.carName;
}

}
}
