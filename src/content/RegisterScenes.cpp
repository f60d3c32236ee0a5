/*
 * Hands the scene manager each scene's numeric index, its name and the address of the function
 * that builds it; passing the address does not run the build here.
 */
#include "content/RegisterScenes.h"

#include "common/SceneIndexes.h"
#include "content/GameSceneContent.h"
#include "content/LoadingSceneContent.h"
#include "content/MenuSceneContent.h"
#include "engine/scene/SceneManager.h"

namespace Korvan::Content {

void RegisterScenes(Engine::SceneManager& scenes) {
    scenes.Register(static_cast<int>(Common::SceneIndexes::Loading), "Loading", &LoadingSceneContent::Build);
    scenes.Register(static_cast<int>(Common::SceneIndexes::Menu), "Menu", &MenuSceneContent::Build);
    scenes.Register(static_cast<int>(Common::SceneIndexes::Game), "Game", &GameSceneContent::Build);
}

}
