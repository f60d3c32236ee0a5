/*
 * Treats each StartEngineComponent as a one-time signal, on which all cars with a controller, the
 * rival's included, drop their held inputs and gain control.
 */
#include "game/player/StartEngineSystem.h"

#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInputs.h"
#include "game/frame/Components.h"

namespace Korvan::GameScene::Systems {

void StartEngineSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    auto& starts = world.GetPool<StartEngineComponent>();
    auto& cars = world.GetPool<CarComponent>();
    for (int marker : world.Filter<StartEngineComponent>()) {
        // Without this the cars would be reset and repaired again on every run.
        starts.Del(marker);
        for (int entity : world.Filter<CarComponent>()) {
            Engine::CarController* controller = cars.Get(entity).carController;
            if (!controller) continue;
            Engine::CarInputs& own = controller->OwnInputs();
            own.throttle = 0.0f;
            own.steering = 0.0f;
            own.brake = 0.0f;
            // Lets go of the handbrake that the spawn systems set to 1.
            own.handbrake = 0.0f;
            controller->ResetInputRecord();
            controller->Repair();
            controller->SetCanControl(true);
        }
    }
}

}
