/*
 * Sets up what a menu test needs and puts the shared engine state back afterwards. Catalogue comes
 * first, since it points the paths at the temporary directories and reloads the prefs; Select then
 * records a car, and Stage builds the view that shows it.
 */
#pragma once
// A small catalogue in a temporary data directory, its templates carrying their upgrade
// configurations, and the stage and panels of the menu wired as the scene wires them.
#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "menu/CarSelectionView.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Korvan::MenuScene::Testing {

// The place in the vector sets the browsing order, not the id: with ids 1, 2, 3, 7 the car before
// 7 is 3.
struct CatalogueCar {
    int id;
    bool unlock;
    unsigned price;
};

class MenuTest : public ::testing::Test {
protected:
    // Templates, prefs and paths are reached through static calls and outlive the fixture, so one
    // test's cars would otherwise still be there in the next. The body runs before the members are
    // destroyed, with app and both directories still alive.
    ~MenuTest() override {
        Engine::Templates::Clear();
        Engine::Prefs::Reload();
        Engine::Paths::Reset();
    }

    // The catalogue, in this order, every car with the same upgrade span; then the records.
    void Catalogue(const std::vector<CatalogueCar>& cars) {
        std::string list;
        for (const CatalogueCar& car : cars) {
            const std::string name = fmt::format("Car{}", car.id);
            // Doubled braces come out as single ones, and a bool prints as true or false, which is
            // valid JSON. The comma goes in front of each entry but the first.
            list += fmt::format(R"({}{{"car":"{}","id":{},"unlock":{},"price":{},"upgradeConfiguration":{{"speed":200,"handling":2,)"
                                R"("braking":2,"maxUpgradeSpeed":300,"maxUpgradeHandling":6,"maxUpgradeBrake":6}}}})",
                                list.empty() ? "" : ",", name, car.id, car.unlock, car.price);
            // Repeats the speed span of the JSON entry on the template; the other values keep
            // their defaults.
            MenuScene::CarUpgradeValues values;
            values.speed = 200.0f;
            values.maxUpgradeSpeed = 300.0f;
            Engine::Templates::Create(name).AddComponent<CarUpgradeConfiguration>(values);
        }
        Korvan::Testing::WriteText(assets / "PlayerCars.json", R"({"cars":[)" + list + "]}");
        Engine::Paths::SetAssetsDir(assets.Path());
        Engine::Paths::SetDataDir(data.Path());
        Engine::Prefs::Reload();
    }
    void Select(int carId) { Records().CarSettings().SetCarId(carId); }

    CarSelectionView& Stage() {
        Engine::SceneObject& spawn = Engine::CreateObject("CarSpawnPosition");
        spawn.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        CarSelectionView& stage = Engine::CreateObject("CarSelectionView").AddComponent<CarSelectionView>();
        // Set after AddComponent, so the view has no spawn point yet while it is being added.
        stage._carSpawnPosition = &spawn.GetTransform();
        return stage;
    }

    Common::Stores::Storage& Records() { return Common::Stores::Storage::Instance(); }
    std::uint32_t Currency() { return Records().GameData().Currency(); }

    Korvan::Testing::TempDir assets;
    Korvan::Testing::TempDir data;
    // Declared last and so destroyed first, while the directories still exist. At 10 fps a frame
    // is a tenth of a second.
    Engine::Application app{Engine::ApplicationOptions{.fps = 10}};
};

}
