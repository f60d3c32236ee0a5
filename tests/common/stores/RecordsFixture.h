/*
 * Builds small car catalogues in memory and gives a test a temporary directory for its record
 * files. Catalogue expands a short list of ids and prices into full PlayerCars entries. The
 * helpers of RecordsTest resolve a bare file name against the shared dir member, so a test can
 * write a damaged file, let a store read it and then look for the copy set aside.
 */
#pragma once
#include "common/stores/PlayerCars.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Korvan::Common::Stores::Testing {

using namespace Korvan::Testing;

struct CatalogueCar {
    std::int32_t id;
    std::uint32_t price;
    bool unlock = false;
    float speed = 200.0f;
    float maxUpgradeSpeed = 300.0f;
};

inline PlayerCars Catalogue(std::initializer_list<CatalogueCar> cars) {
    PlayerCars catalogue;
    for (const auto& c : cars) {
        PlayerCars::PlayerCar car;
        car.carName = "Car" + std::to_string(c.id);
        car.id = c.id;
        car.unlock = c.unlock;
        car.price = c.price;
        car.upgradeConfiguration.speed = c.speed;
        car.upgradeConfiguration.maxUpgradeSpeed = c.maxUpgradeSpeed;
        // Handling and braking are fixed below their maximums, 2 of 8 and 3 of 6, so a test varies
        // just id, price, lock and speed.
        car.upgradeConfiguration.handling = 2.0f;
        car.upgradeConfiguration.maxUpgradeHandling = 8.0f;
        car.upgradeConfiguration.braking = 3.0f;
        car.upgradeConfiguration.maxUpgradeBrake = 6.0f;
        catalogue.cars.push_back(car);
    }
    return catalogue;
}

// A temporary data directory per test.
class RecordsTest : public testing::Test {
protected:
    std::filesystem::path File(const std::string& name) const { return dir / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
    std::string Text(const std::string& name) const { return ReadText(dir / name); }
    void Write(const std::string& name, const std::string& text) const { WriteText(dir / name, text); }
    // Matches by prefix, so GameData finds names beginning with GameData.corrupt- whatever
    // follows.
    std::vector<std::string> Aside(const std::string& name) const {
        return FilesStartingWith(dir.Path(), name + ".corrupt-");
    }

    TempDir dir;
};

}
