/*
 * Connects the heads-up display to the world once at the start, before its buttons can post horn
 * or nitro markers, and colours the duel's marker from the rival's car. Without a display it logs
 * an error and does nothing more.
 */
#include "game/ui/GameplayMenuInitSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/rival/RivalPaint.h"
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
    // The duel's marker wears the rival's paint, spawned before this.
    auto& cars = world.GetPool<CarComponent>();
    for (int rival : world.Filter<CarComponent, AICarComponent>()) {
        const CarComponent& car = cars.Get(rival);
        if (!car.transform) continue;
        // A rival without a known paint leaves the marker's colour alone; among several, the last
        // one found decides.
        if (const auto paint = RivalPaint::Of(car.transform->GetSceneObject())) view->SetRivalPaint(*paint);
    }
}

}
