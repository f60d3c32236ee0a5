/*
 * Carries the player's values one way, from GameplayInfoComponent to the heads-up display, on each
 * run of the system. The game type selects the extra readings, and in multiplayer UpdateDuel
 * compares the two cars' positions as well.
 */
#include "game/ui/GameplayMenuSystem.h"

#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/ui/GameplayMenuView.h"

namespace Korvan::GameScene::Systems {

namespace {

constexpr float kMarkerHeight = 2.0f;  // m above the rival's origin: clear of the tallest roof

// The duel's gap by the rule that decides it (the larger z is ahead), and the rival's marker.
void UpdateDuel(World& world, int player, const SceneData& data, GameplayMenuView& view) {
    auto& cars = world.GetPool<CarComponent>();
    // Without a placed player car there is nothing to measure from, so the gap and the marker keep
    // their last state.
    if (!cars.Has(player) || !cars.Get(player).transform) return;
    const float playerZ = cars.Get(player).transform->Position().z;
    for (int rival : world.Filter<CarComponent, AICarComponent>()) {
        const CarComponent& car = cars.Get(rival);
        if (!car.transform) continue;
        const glm::vec3 position = car.transform->Position();
        // Positive while the player leads: the player at z 120 and the rival at 100 give 20, the
        // reverse gives -20.
        view.UpdateDuelGap(playerZ - position.z);
        view.UpdateRivalMarker(position + glm::vec3(0.0f, kMarkerHeight, 0.0f), data.camera);
        // The display has room for one opponent, so the first rival with a transform ends the
        // search.
        return;
    }
}

}

void GameplayMenuSystem::Run(Systems& systems) {
    const SceneData& data = systems.GetShared<SceneData>();
    GameplayMenuView* view = data.gameplayMenuView;
    if (!view) return;
    World& world = systems.GetWorld();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    for (int entity : world.Filter<GameplayInfoComponent, PlayerComponent>()) {
        const GameplayInfoComponent& info = infos.Get(entity);
        view->UpdateValues(info.score, info.distance, info.speed);
        if (data.gameType == GameType::TimeAttack || data.gameType == GameType::Multiplayer) {
            view->UpdateTimeLeft(info.timeAttack);
        }
        if (data.gameType == GameType::BombAttack) view->UpdateBomb(info.bomb);
        if (data.gameType == GameType::Multiplayer) UpdateDuel(world, entity, data, *view);
    }
}

}
