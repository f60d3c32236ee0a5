#include "common/SceneLoader.h"

#include "common/SoundHelper.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

namespace Korvan::Common {

void SceneLoader::LoadScene(SceneIndexes scene) {
    _loadScene = scene;
    // A paused game (time scale 0) must not be carried into the next scene.
    Engine::Time::SetTimeScale(1.0f);
    SoundHelper::SoundOn();
    Engine::SceneManager::Instance().LoadScene(static_cast<int>(SceneIndexes::Loading));
}

}
