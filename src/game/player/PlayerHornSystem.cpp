/*
 * Copies the horn flag to the high beams on each run, so letting go also switches them off.
 */
#include "game/player/PlayerHornSystem.h"

#include "engine/vehicle/CarController.h"
#include "game/frame/Components.h"

namespace Korvan::GameScene::Systems {

void PlayerHornSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    auto& inputs = world.GetPool<PlayerInputComponent>();
    for (int entity : world.Filter<CarComponent, PlayerInputComponent>()) {
        // The spawn leaves this null when the car template has no controller.
        if (Engine::CarController* controller = cars.Get(entity).carController) {
            controller->SetHighBeams(inputs.Get(entity).horn);
        }
    }
}

}
