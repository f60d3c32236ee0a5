/*
 * Builds the loading scene's objects in one pass: two service proxies without a parent, then a
 * canvas whose full-size backdrop is made before the centred label, and last the view that
 * receives a pointer to that label's text.
 */
#include "content/LoadingSceneContent.h"

#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/SceneChangerView.h"

namespace Korvan::Content {

using namespace Engine;

void LoadingSceneContent::Build(Scene&) {
    CreateObject("MobileAdsProxy").AddComponent<Common::MobileAdsProxy>();
    CreateObject("AnalyticsProxy").AddComponent<Common::AnalyticsProxy>();

    SceneObject& canvas = CreateObject("LoadingCanvas");
    canvas.AddComponent<Canvas>();
    RectTransform& backdrop = CreateObject("Backdrop", &canvas.GetTransform()).AddComponent<RectTransform>();
    backdrop.Stretch();
    backdrop.GetSceneObject().AddComponent<Image>().color = {0.08f, 0.09f, 0.12f, 1.0f};
    RectTransform& label = CreateObject("Label", &canvas.GetTransform()).AddComponent<RectTransform>();
    label.Place({0.5f, 0.5f}, {600.0f, 100.0f});
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.fontSize = 48;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    // The view keeps the address of the label's Text, so the label must be made first and outlive
    // the view's use of it.
    CreateObject("SceneChangerView").AddComponent<LoadingScene::SceneChangerView>()._loadingLabel = &text;
}

}
