/*
 * Runs the duel's countdown in timeAttack and decides the winner once, at the moment it runs out.
 * The verdict goes into a GameOverComponent, from which RunEndBrakeSystem picks the car to brake
 * and GameOverSystem the title to show.
 */
#include "game/rules/MultiplayerSystem.h"

#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/scene/Transform.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/PlayerComponent.h"

namespace Korvan::GameScene::Systems {

void MultiplayerSystem::Run(Systems& systems) {
    if (systems.GetShared<SceneData>().gameType != GameType::Multiplayer) return;
    auto& world = systems.GetWorld();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    auto& cars = world.GetPool<CarComponent>();
    auto& players = world.GetPool<PlayerComponent>();
    auto& rivals = world.GetPool<AICarComponent>();
    for (int entity : world.Filter<GameplayInfoComponent>().Exc<CountDownComponent>()) {
        // An entity already judged must be skipped: its clock stands at 0, so another pass would
        // judge it again and restart the delay.
        if (gameOvers.Has(entity)) continue;
        GameplayInfoComponent& info = infos.Get(entity);
        info.timeAttack -= Engine::Time::DeltaTime();
        if (info.timeAttack > 0.0f) continue;
        info.timeAttack = 0.0f;
        GameOverComponent& gameOver = gameOvers.Add(entity);

        // Only where the cars stand at the end counts.
        float playerZ = 0.0f;
        // A car that is missing or has no transform counts as standing at z = 0.
        float rivalZ = 0.0f;
        for (int car : world.Filter<CarComponent>()) {
            const Engine::Transform* transform = cars.Get(car).transform;
            const float z = transform ? transform->Position().z : 0.0f;
            if (players.Has(car)) playerZ = z;
            if (rivals.Has(car)) rivalZ = z;
        }
        gameOver.canContinue = false;
        // Strictly less, so with the player at 812.0 a rival at 811.5 loses, while one at 812.0
        // wins.
        gameOver.isWin = rivalZ < playerZ;
        gameOver.time = 0.5f;
    }
}

}
