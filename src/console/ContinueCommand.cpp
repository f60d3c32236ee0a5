/*
 * Registers a command that continues a crashed run from the game-over screen. It checks that the
 * screen is showing and that the player's end allows a continue, and throws a console error before
 * changing anything if either fails.
 */
#include "console/ContinueCommand.h"

#include "console/GameSceneProbe.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/ecs/World.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/ui/GameOverMenuView.h"

namespace Korvan::Console {

void ContinueCommand::Register(Engine::AutomationConsole& console) {
    console.AddCommand("continue", "continue", [](const Engine::ConsoleArgs& args) {
        args.Expect(0, 0, "continue");
        // Each step yields null when the one before it did, so outside the game scene the single
        // test below covers every case.
        GameScene::Startup* startup = GameSceneProbe::FindStartup();
        Engine::World* world = startup ? startup->GetWorld() : nullptr;
        const GameScene::Data::SceneData* data = startup ? startup->GetSceneData() : nullptr;
        GameScene::GameOverMenuView* screen = data ? data->gameOverMenuView : nullptr;
        if (!world || !screen || !screen->IsShowing()) throw Engine::ConsoleError("no game-over screen is showing");
        const int player = GameSceneProbe::PlayerEntity(*world);
        auto& ends = world->GetPool<GameScene::Components::GameOverComponent>();
        // The time attack's clock and the duel end for good: only a crash may go on.
        if (player < 0 || !ends.Has(player) || !ends.Get(player).canContinue) {
            throw Engine::ConsoleError("this end of the run cannot be continued");
        }
        screen->DelayContinueGame(true);
    });
}

}
