/*
 * Reacts to a ContinueGameComponent by putting a finished run back into play. It touches players
 * that hold both a respawn and a game-over component; for others the event has no effect here.
 * UnbreakableSystem then counts the protection time up from the zero set here.
 */
#include "game/rules/ContinueGameSystem.h"

#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/ContinueGameComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/UnbreakableComponent.h"
#include "game/ui/GameOverMenuView.h"
#include "game/ui/GameplayMenuView.h"

namespace Korvan::GameScene::Systems {

void ContinueGameSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    const SceneData& data = systems.GetShared<SceneData>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    auto& respawns = world.GetPool<RespawnComponent>();
    auto& unbreakables = world.GetPool<UnbreakableComponent>();
    Filter& players = world.Filter<PlayerComponent, RespawnComponent, GameOverComponent>();
    for (int event : world.Filter<ContinueGameComponent>()) {
        (void)event;
        for (int player : players) {
            // The run clocks and the bomb rules skip an entity with this component, so removing it
            // lets them go on.
            gameOvers.Del(player);
            // Only requests the respawn; this system does not move the car itself.
            respawns.Get(player).reset = true;
            Engine::Time::SetTimeScale(1.0f);
            if (data.gameplayMenuView) data.gameplayMenuView->Show();
            if (data.gameOverMenuView) data.gameOverMenuView->Hide();
            // A fresh protection, even over one still running.
            (unbreakables.Has(player) ? unbreakables.Get(player) : unbreakables.Add(player)).time = 0.0f;
        }
    }
}

}
