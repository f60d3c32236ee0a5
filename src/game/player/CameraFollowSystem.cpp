/*
 * Places the camera from the player's car every frame. Init makes one entity holding the camera's
 * transform and offset, and Run finds it again through cameraEntity, so Init has to come first.
 */
#include "game/player/CameraFollowSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"

namespace Korvan::GameScene::Systems {

void CameraFollowSystem::Init(Systems& systems) {
    World& world = systems.GetWorld();
    const SceneData& data = systems.GetShared<SceneData>();
    cameraEntity = world.NewEntity();
    CameraComponent& camera = world.GetPool<CameraComponent>().Add(cameraEntity);
    // The entity is made even without a camera; the null transform then makes Run leave early.
    camera.transform = data.camera ? &data.camera->GetTransform() : nullptr;
    camera.offset = kOffset;
    camera.curVelocity = glm::vec3(0.0f);
    camera.smoothness = kSmoothness;
    if (!camera.transform) Engine::Log::Error("CameraFollowSystem: the scene has no camera; nothing follows the car");
}

void CameraFollowSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    auto& cameras = world.GetPool<CameraComponent>();
    if (!cameras.Has(cameraEntity)) return;
    const CameraComponent& camera = cameras.Get(cameraEntity);
    if (!camera.transform) return;
    auto& cars = world.GetPool<CarComponent>();
    // Once GameOverComponent is on the player the camera stays where it is, even if the car rolls
    // on.
    for (int entity : world.Filter<CarComponent, PlayerComponent>().Exc<GameOverComponent>()) {
        const CarComponent& car = cars.Get(entity);
        // The offset does not turn with the car: a car at (2, 0, 100) puts the camera at (2, 3,
        // 90).
        if (car.transform) camera.transform->SetPosition(car.transform->Position() + camera.offset);
    }
}

}
