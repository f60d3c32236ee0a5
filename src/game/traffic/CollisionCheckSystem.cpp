/*
 * Turns collision records into the end of the run. Run reads nothing from a CollisionComponent,
 * only that one exists, and gives the cars a GameOverComponent; it removes no records itself.
 */
#include "game/traffic/CollisionCheckSystem.h"

#include "engine/ecs/World.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CollisionComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/UnbreakableComponent.h"

namespace Korvan::GameScene::Systems {

void CollisionCheckSystem::Run(Systems& systems) {
    const auto& data = systems.GetShared<SceneData>();
    if (data.gameType != GameType::OneWay && data.gameType != GameType::TwoWay) return;
    auto& world = systems.GetWorld();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    // Cars carrying UnbreakableComponent are left out, so a record leaves them running.
    Filter& cars = world.Filter<CarComponent>().Exc<UnbreakableComponent>();
    for (int record : world.Filter<CollisionComponent>()) {
        (void)record;
        for (int car : cars) {
            // A run already ending ends once: the rest of this frame's records change nothing.
            if (gameOvers.Has(car)) return;
            auto& gameOver = gameOvers.Add(car);
            gameOver.canContinue = true;
            gameOver.time = 0.5f;
            // Left empty, so a crash here states neither a win nor a loss.
            gameOver.isWin.reset();
        }
    }
}

}
