/*
 * Finishes a run for entities that carry a GameOverComponent, whichever rule added it. Run counts
 * down the delay in that component, fills and shows the menu, then records the high score and pays
 * the currency through the shared Storage. The menu's visibility is the only record that a result
 * has been handled.
 */
#include "game/rules/GameOverSystem.h"

#include "common/extensions/SaturatingMath.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/ContinueGameComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/ui/GameOverMenuView.h"

namespace Korvan::GameScene::Systems {

using Common::Extensions::SaturatingMath;
using Common::Stores::Storage;

void GameOverSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    // A granted continue hides the screen a frame before ContinueGameSystem takes the marker
    // away; showing and paying in that frame would pay the same score twice.
    if (!world.Filter<ContinueGameComponent>().IsEmpty()) return;
    const SceneData& data = systems.GetShared<SceneData>();
    GameOverMenuView* view = data.gameOverMenuView;
    if (!view) return;  // Startup has said so; without a screen nothing would stop this repeating
    auto& infos = world.GetPool<GameplayInfoComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    for (int entity : world.Filter<GameplayInfoComponent, GameOverComponent>()) {
        // Show() below makes this true for later runs; without the check the score would be paid
        // again every frame.
        if (view->IsShowing()) continue;
        GameOverComponent& gameOver = gameOvers.Get(entity);
        // The screen waits for the run after the one that uses up the delay: 0.5 s at 0.2 s a
        // frame goes 0.3, 0.1, -0.1 and shows on the fourth run.
        if (gameOver.time > 0.0f) {
            gameOver.time -= Engine::Time::DeltaTime();
            continue;
        }
        const GameplayInfoComponent& info = infos.Get(entity);
        view->GameOverResult(info.score, info.distance, gameOver.canContinue);
        view->UpdateTitle(gameOver.isWin);
        view->Show();
        UpdateHighScore(info.score, data.gameType);
        AddScore(info.score);
    }
}

// A score of 120.7 against a stored 120 passes the test and stores 120 again. A type without an
// entry gets none, though the data is still saved.
void GameOverSystem::UpdateHighScore(float score, GameType type) {
    auto& gameData = Storage::Instance().GameData();
    for (auto& entry : gameData.HighScore()) {
        if (entry.type != type) continue;
        if (static_cast<float>(entry.score) <= score) entry.score = SaturatingMath::ToUInt32(score);
    }
    gameData.Save();
}

void GameOverSystem::AddScore(float score) {
    auto& gameData = Storage::Instance().GameData();
    gameData.AddCurrency(SaturatingMath::ToUInt32(score));
    gameData.Save();
}

}
