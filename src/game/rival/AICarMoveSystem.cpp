/*
 * Passes the rival's sensor input to its controller once the countdown is gone, and refreshes its
 * respawn reference against the camera. Both happen inside the camera loop, so without a camera
 * entity the rival gets no input.
 */
#include "game/rival/AICarMoveSystem.h"

#include "engine/scene/Transform.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CameraComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/rival/AICarRaycastView.h"
#include "game/rival/AIInput.h"

#include <algorithm>

namespace Korvan::GameScene::Systems {

void AICarMoveSystem::Run(Systems& systems) {
    if (systems.GetShared<SceneData>().gameType != GameType::Multiplayer) return;
    auto& world = systems.GetWorld();
    if (!world.Filter<CountDownComponent>().IsEmpty()) return;
    auto& cameras = world.GetPool<CameraComponent>();
    auto& cars = world.GetPool<CarComponent>();
    auto& rivals = world.GetPool<AICarComponent>();
    auto& respawns = world.GetPool<RespawnComponent>();
    for (int cameraEntity : world.Filter<CameraComponent>()) {
        const Engine::Transform& camera = *cameras.Get(cameraEntity).transform;
        for (int entity : world.Filter<CarComponent, AICarComponent>()) {
            CarComponent& car = cars.Get(entity);
            const AICarRaycastView* sensor = rivals.Get(entity).raycastView;
            const AIInput input = sensor ? sensor->GetInput() : AIInput{};
            FeedCarController(*car.carController, input);
            // Written on every step, so a rival that catches up has its reference set back to 0.
            if (respawns.Has(entity)) respawns.Get(entity).position = GetRespawnPosition(*car.transform, camera);
        }
    }
}

void AICarMoveSystem::FeedCarController(Engine::CarController& carController, const AIInput& input) {
    const bool shifting = carController.IsChangingGear() || carController.IsCuttingGas();
    // With any gear direction other than 1 the pedals swap: a throttleInput of 0.8 is sent as
    // brake 0.8, and brakeInput becomes the throttle.
    const bool forward = carController.GearDirection() == 1;
    const float throttle = std::clamp(forward ? input.throttleInput : input.brakeInput, 0.0f, 1.0f);
    const float brake = std::clamp(forward ? input.brakeInput : input.throttleInput, 0.0f, 1.0f);
    Engine::CarInputs& own = carController.OwnInputs();
    // Only the pedals are released during a shift; steering and handbrake still pass through.
    own.throttle = shifting ? 0.0f : throttle;
    own.brake = shifting ? 0.0f : brake;
    own.steering = input.steerInput;
    own.handbrake = input.handbrakeInput;
}

float AICarMoveSystem::GetRespawnPosition(const Engine::Transform& carTransform,
                                          const Engine::Transform& cameraTransform) {
    const float cameraZ = cameraTransform.Position().z;
    // With the camera at z 500, a rival at 430 is 70 m behind and gets 500 - 30 = 470. At 440 it
    // is exactly 60 m behind, which does not yet count as lost, and gets 0.
    if (carTransform.Position().z - cameraZ < -_lostDistance) return cameraZ - _respawnBehind;
    return 0.0f;
}

}
