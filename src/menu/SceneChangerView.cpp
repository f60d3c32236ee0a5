#include "menu/SceneChangerView.h"

#include "common/SceneLoader.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Localization.h"

namespace Korvan::LoadingScene {

using Common::SceneIndexes;

void SceneChangerView::Start() { StartRoutine(ChangeScene()); }

Engine::Routine SceneChangerView::ChangeScene() {
    const Engine::AsyncOperation localization = Engine::Localization::InitializationOperation();
    co_await localization;
    Common::MobileAdsProxy::Instance().HideBanner();
    Common::Stores::Storage::Instance();
    const SceneIndexes target = Common::SceneLoader::GetLoadScene().value_or(SceneIndexes::Menu);
    Engine::SceneManager& scenes = Engine::SceneManager::Instance();
    int index = static_cast<int>(target);
    if (!scenes.IsRegistered(index)) {
        Engine::Log::Info("scene {} is not in this build; loading the game scene instead", index);
        index = static_cast<int>(SceneIndexes::Game);
    }
    scenes.LoadSceneAsync(index);
}

}
