#include "game/ui/GameplayMenuSystem.h"

#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/ui/GameplayMenuView.h"

namespace Korvan::GameScene::Systems {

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
    }
}

}
