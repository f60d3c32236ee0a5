#include "content/CarTemplates.h"

#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/PlayerCars.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Korvan::Content {

void BuildCarTemplates(const Common::Stores::PlayerCars& playerCars) {
    for (const auto& car : playerCars.cars) {
        Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        if (!root) root = &Engine::Templates::Create(car.carName);
        if (auto* config = root->GetComponent<MenuScene::CarUpgradeConfiguration>()) {
            static_cast<MenuScene::CarUpgradeValues&>(*config) = car.upgradeConfiguration;
        } else {
            root->AddComponent<MenuScene::CarUpgradeConfiguration>(car.upgradeConfiguration);
        }
    }
}

}
