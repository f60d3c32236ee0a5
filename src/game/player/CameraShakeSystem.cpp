/*
 * Advances the shake on the scene camera's object once a frame, and does nothing when there is no
 * camera or it carries no CameraShake component.
 */
#include "game/player/CameraShakeSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/SceneData.h"

namespace Korvan::GameScene::Systems {

void CameraShakeSystem::Run(Systems& systems) {
    const SceneData& data = systems.GetShared<SceneData>();
    if (!data.camera) return;
    if (auto* shake = data.camera->GetSceneObject().GetComponent<Engine::CameraShake>()) {
        shake->Apply(Engine::Time::UnscaledDeltaTime());
    }
}

}
