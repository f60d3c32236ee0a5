/*
 * Checks what BuildCarTemplates puts on each car of the shipped catalogue: its upgrade
 * configuration, its sounds and its bomb explosion. The templates are built twice and inspected in
 * the registry, then one is instantiated to see that the configuration travels with the copy. The
 * registry outlasts the test's own objects, so it is cleared at the end.
 */
#include "content/CarTemplates.h"

#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/PlayerCars.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/ImpactSound.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "game/rules/CarBombView.h"

#include <gtest/gtest.h>

namespace Korvan::Content {
namespace {

TEST(CarTemplates, EachCatalogueCarHasATemplateCarryingItsConfiguration) {
    Engine::Application app;
    Common::Stores::PlayerCars cars;
    std::string error;
    ASSERT_TRUE(Common::Stores::PlayerCars::Load(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "PlayerCars.json",
                                                 cars, error))
        << error;
    BuildCarTemplates(cars);
    BuildCarTemplates(cars);  // again: the same templates, not new ones
    // For N cars the count must still be N after the second build, not 2N.
    EXPECT_EQ(Engine::Templates::Count(), cars.cars.size());
    for (const auto& car : cars.cars) {
        SCOPED_TRACE(car.carName);
        const Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        ASSERT_NE(root, nullptr);
        // Collects every component of the type instead of fetching one, because a second build
        // that added a duplicate would go unnoticed with a single lookup.
        std::vector<MenuScene::CarUpgradeConfiguration*> configs;
        root->GetComponents(configs);
        ASSERT_EQ(configs.size(), 1u);
        EXPECT_EQ(configs[0]->maxUpgradeSpeed, car.upgradeConfiguration.maxUpgradeSpeed);
        EXPECT_EQ(configs[0]->braking, car.upgradeConfiguration.braking);
        std::vector<Engine::EngineSound*> engines;
        root->GetComponents(engines);
        EXPECT_EQ(engines.size(), 1u);
        std::vector<Engine::ImpactSound*> impacts;
        root->GetComponents(impacts);
        EXPECT_EQ(impacts.size(), 1u);
        const auto* bomb = root->GetComponent<GameScene::CarBombView>();
        ASSERT_NE(bomb, nullptr);
        const auto* boom = bomb->bombExplosion->GetComponent<Engine::AudioSource>();
        ASSERT_NE(boom, nullptr) << "the explosion is heard when it is shown";
        EXPECT_EQ(boom->clip, "explosion");
        EXPECT_TRUE(boom->playOnAwake);
    }
    // A copy carries the configuration too (the garage reads it from the car on its stage).
    auto& copy = Engine::Instantiate(*Engine::Templates::Find("CarGT"), nullptr);
    ASSERT_NE(copy.GetComponent<MenuScene::CarUpgradeConfiguration>(), nullptr);
    // Index 6 relies on CarGT being the seventh car in the catalogue; reordering the asset breaks
    // this line though the template is right.
    EXPECT_EQ(copy.GetComponent<MenuScene::CarUpgradeConfiguration>()->speed, cars.cars[6].upgradeConfiguration.speed);
    Engine::Templates::Clear();
}

}
}
