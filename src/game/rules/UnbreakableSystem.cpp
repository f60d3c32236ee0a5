/*
 * Times the protection that ContinueGameSystem starts at zero, and ends it for the player's car
 * once the duration has passed.
 */
#include "game/rules/UnbreakableSystem.h"

#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/UnbreakableComponent.h"
#include "game/player/CarView.h"

namespace Korvan::GameScene::Systems {

void UnbreakableSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    auto& unbreakables = world.GetPool<UnbreakableComponent>();
    auto& cars = world.GetPool<CarComponent>();
    for (int entity : world.Filter<UnbreakableComponent, PlayerComponent, CarComponent>()) {
        UnbreakableComponent& unbreakable = unbreakables.Get(entity);
        unbreakable.time += Engine::Time::DeltaTime();
        // The time counts upwards, and at exactly 3.0 s the protection still holds.
        if (unbreakable.time <= _duration) continue;
        const CarView* view = cars.Get(entity).carView;
        // Shown before the component goes, so that protection cannot end with the body left
        // hidden.
        if (view && view->car) view->car->SetActive(true);
        unbreakables.Del(entity);
    }
}

}
