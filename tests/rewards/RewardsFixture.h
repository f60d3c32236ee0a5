/*
 * Gives the reward tests a known world by changing process-wide state: paths, preferences,
 * calendar, random generator and car templates. The constructor sets these up and the destructor
 * puts back or clears all but the generator, so a test neither sees nor leaves the user's data.
 * The helpers read the records through the one Storage instance, so they show what the code under
 * test has changed.
 */
#pragma once
// The records of a small catalogue in a temporary data directory, today fixed, a seeded generator:
// what the reward rules read and write.
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/core/Calendar.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Templates.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace Korvan::Rewards::Testing {

// Car 1 owned from the start, cars 2 and 3 for sale.
inline constexpr const char* kCatalogue =
    R"({"cars":[)"
    R"({"car":"CarA","id":1,"unlock":true,"price":0,"upgradeConfiguration":{"speed":160,"handling":2,"braking":2,"maxUpgradeSpeed":200,"maxUpgradeHandling":4,"maxUpgradeBrake":4}},)"
    R"({"car":"CarB","id":2,"unlock":false,"price":5000,"upgradeConfiguration":{"speed":200,"handling":3,"braking":3,"maxUpgradeSpeed":300,"maxUpgradeHandling":6,"maxUpgradeBrake":6}},)"
    R"({"car":"CarC","id":3,"unlock":false,"price":9000,"upgradeConfiguration":{"speed":220,"handling":3,"braking":3,"maxUpgradeSpeed":320,"maxUpgradeHandling":6,"maxUpgradeBrake":6}}]})";

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest() {
        Korvan::Testing::WriteText(assets / "PlayerCars.json", kCatalogue);
        Engine::Paths::SetAssetsDir(assets.Path());
        Engine::Paths::SetDataDir(data.Path());
        // Comes after SetDataDir, so that the preferences are taken from the empty temporary
        // directory.
        Engine::Prefs::Reload();
        Engine::Calendar::SetCulture(Engine::DateCulture::EnUs());
        // Expected texts in the tests, such as "3/10/2025 12:00:00 AM", depend on this day and on
        // the culture set above.
        Engine::Calendar::SetToday({2025, 3, 10});
        Engine::Random::Seed(7);
        for (const char* name : {"CarA", "CarB", "CarC"}) Engine::Templates::Create(name);
    }
    ~RewardsTest() override {
        Engine::Templates::Clear();
        Engine::Calendar::UseSystemClock();
        // Runs before the paths are reset, while the data directory is still the temporary one.
        Engine::Prefs::Reload();
        Engine::Paths::Reset();
    }

    Common::Stores::Storage& Records() { return Common::Stores::Storage::Instance(); }
    std::uint32_t Currency() { return Records().GameData().Currency(); }
    std::int32_t FreeUpgrades(Common::UpgradeType type) {
        const auto& free = Records().CarSettings().FreeUpgrades();
        const auto it = free.find(type);
        // A type with no entry counts as 0, so tests can compare before the first grant.
        return it == free.end() ? 0 : it->second;
    }
    int OwnedCars() {
        int owned = 0;
        for (const auto& car : Records().CarSettings().GetCars()) owned += car.unlocked;
        return owned;
    }

    // Members go in reverse order after the destructor's body: first app, then the two
    // directories.
    Korvan::Testing::TempDir assets;
    Korvan::Testing::TempDir data;
    Engine::Application app;
};

}
