/*
 * Switches on one centre line and off the other; a null line is skipped, and types besides TwoWay
 * get the one-way line.
 */
#include "game/traffic/RoadMarkings.h"

#include "engine/scene/SceneObject.h"
#include "game/frame/GameSceneParameters.h"

namespace Korvan::GameScene {

void RoadMarkings::Awake() {
    const bool twoWay = GameScene::GameSceneParameters::gameType == GameScene::Data::GameType::TwoWay;
    if (oneWayLine) oneWayLine->SetActive(!twoWay);
    if (twoWayLine) twoWayLine->SetActive(twoWay);
}

}
