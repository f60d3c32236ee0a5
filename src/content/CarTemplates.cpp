/*
 * Turns the car catalogue into scene templates, finding or creating one per car name and fitting
 * it with upgrade values, collision and effects views, a controller, sounds and a sensor. Upgrade
 * values are written again on each run, while the views, controller and sounds are added only
 * where missing. Bodies and bombs follow for the whole catalogue, once the loop has made the
 * templates.
 */
#include "content/CarTemplates.h"

#include "common/stores/CarTunings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/PlayerCars.h"
#include "content/BombContent.h"
#include "content/GameLayers.h"
#include "content/PlayerContent.h"
#include "content/RivalContent.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/ImpactSound.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTuningTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "game/player/CarEffectsView.h"
#include "game/traffic/CollisionCheckerView.h"

namespace Korvan::Content {

void BuildCarTemplates(const Common::Stores::PlayerCars& playerCars) {
    for (const auto& car : playerCars.cars) {
        Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        if (!root) root = &Engine::Templates::Create(car.carName);
        if (auto* config = root->GetComponent<MenuScene::CarUpgradeConfiguration>()) {
            // Assigning through the CarUpgradeValues base replaces just the values; the component
            // stays the same object.
            static_cast<MenuScene::CarUpgradeValues&>(*config) = car.upgradeConfiguration;
        } else {
            root->AddComponent<MenuScene::CarUpgradeConfiguration>(car.upgradeConfiguration);
        }
        if (root->GetComponent<GameScene::CollisionCheckerView>() == nullptr) {
            root->AddComponent<GameScene::CollisionCheckerView>()._layerMask = GameLayers::CheckerMask();
        }
        if (root->GetComponent<GameScene::CarEffectsView>() == nullptr) {
            root->AddComponent<GameScene::CarEffectsView>()._layerMask = GameLayers::CheckerMask();
        }
        // The top speed is set only together with a new controller, so one that already exists
        // keeps its speed. A catalogue speed of zero or less leaves whatever Build set.
        if (root->GetComponent<Engine::CarController>() == nullptr) {
            Engine::CarController& controller =
                Engine::CarBuilder::Build(*root, Common::Stores::CarTunings::Shared().Get(car.carName), GameLayers::Player);
            // The catalogue's base top speed; engine upgrades raise it on the template (upgrade rule).
            if (car.upgradeConfiguration.speed > 0.0f) controller.SetMaxSpeed(car.upgradeConfiguration.speed);
        }
        if (root->GetComponent<Engine::EngineSound>() == nullptr) root->AddComponent<Engine::EngineSound>();
        if (root->GetComponent<Engine::ImpactSound>() == nullptr) root->AddComponent<Engine::ImpactSound>();
        RivalContent::AddSensor(*root);
    }
    PlayerContent::AddCarBodies(playerCars);
    BombContent::AddBombs(playerCars);
}

}
