#include "game/ui/GameplayMenuInitSystem.h"

#include "engine/core/Log.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/ui/GameplayMenuView.h"

namespace Korvan::GameScene::Systems {

void GameplayMenuInitSystem::Init(Systems& systems) {
    GameplayMenuView* view = systems.GetShared<SceneData>().gameplayMenuView;
    if (!view) {
        Engine::Log::Error("GameplayMenuInitSystem: the scene has no heads-up display; horn and nitro stay off");
        return;
    }
    World& world = systems.GetWorld();
    view->SetWorld(&world, &world.GetPool<HornComponent>(), &world.GetPool<NitroComponent>());
}

}
