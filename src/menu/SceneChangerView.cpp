/*
 * Runs the loading screen as one coroutine, started by Start, whose steps depend on their order:
 * texts first, then banner and storage, and the next scene last.
 */
#include "menu/SceneChangerView.h"

#include "common/GameTexts.h"
#include "common/SceneLoader.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/Storage.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"

namespace Korvan::LoadingScene {

using Common::SceneIndexes;

void SceneChangerView::Start() { StartRoutine(ChangeScene()); }

Engine::Routine SceneChangerView::ChangeScene() {
    const Engine::AsyncOperation localization = Engine::Localization::InitializationOperation();
    // The label's text comes from the localisation, so nothing is looked up until this wait is
    // over.
    co_await localization;
    if (_loadingLabel) _loadingLabel->SetText(Common::GameTexts::Get("Loading"));
    Common::MobileAdsProxy::Instance().HideBanner();
    // Called for its effect alone: the result is dropped, but the storage is in place before the
    // next scene is requested.
    Common::Stores::Storage::Instance();
    // The first pass has no target yet: it goes on to the menu.
    const SceneIndexes target = Common::SceneLoader::GetLoadScene().value_or(SceneIndexes::Menu);
    Engine::SceneManager::Instance().LoadSceneAsync(static_cast<int>(target));
}

}
