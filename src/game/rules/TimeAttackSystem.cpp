/*
 * Counts timeAttack down in scaled game time and adds a GameOverComponent when it runs out, which
 * GameOverSystem then turns into the result screen.
 */
#include "game/rules/TimeAttackSystem.h"

#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"

namespace Korvan::GameScene::Systems {

void TimeAttackSystem::Run(Systems& systems) {
    if (systems.GetShared<SceneData>().gameType != GameType::TimeAttack) return;
    auto& world = systems.GetWorld();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    for (int entity : world.Filter<GameplayInfoComponent>().Exc<CountDownComponent>()) {
        if (gameOvers.Has(entity)) continue;  // the clock stands still while the run ends
        GameplayInfoComponent& info = infos.Get(entity);
        info.timeAttack -= Engine::Time::DeltaTime();
        if (info.timeAttack > 0.0f) continue;
        // The last frame usually overshoots: 0.010 s left minus a 0.016 s frame gives -0.006, so
        // the clock is set back to exactly 0.
        info.timeAttack = 0.0f;
        GameOverComponent& gameOver = gameOvers.Add(entity);
        gameOver.canContinue = false;
        // This type has no winner or loser, so the verdict stays empty.
        gameOver.isWin.reset();
        gameOver.time = 0.5f;
    }
}

}
