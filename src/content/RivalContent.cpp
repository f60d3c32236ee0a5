/*
 * Reuses the template's sensor if it has one and adds it otherwise, then sets the layers and
 * disables it in both cases, so a repeated call ends in the same state.
 */
#include "content/RivalContent.h"

#include "content/GameLayers.h"
#include "engine/scene/SceneObject.h"
#include "game/rival/AICarRaycastView.h"

namespace Korvan::Content {

void RivalContent::AddSensor(Engine::SceneObject& carTemplate) {
    auto* sensor = carTemplate.GetComponent<GameScene::AICarRaycastView>();
    if (!sensor) sensor = &carTemplate.AddComponent<GameScene::AICarRaycastView>();
    sensor->obstacleLayers = Engine::LayerMask::Of(GameLayers::Traffic) | Engine::LayerMask::Of(GameLayers::Rails) |
                             Engine::LayerMask::Of(GameLayers::Player) | Engine::LayerMask::Of(GameLayers::Rival);
    sensor->SetEnabled(false);
}

}
