/*
 * Builds the notice as one red face with a CanvasGroup and a centred label, hands the group to the
 * view added to the same object, and returns that view for other panels to point at.
 */
#include "content/NoCurrencyContent.h"

#include "common/NoCurrencyView.h"
#include "content/MenuWidgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

Common::NoCurrencyView& NoCurrencyContent::Build(Transform& parent) {
    RectTransform& page = W::Widget("NoCurrencyView", parent, W::kCentre, {560.0f, 120.0f});
    page.GetSceneObject().AddComponent<Image>().color = {0.55f, 0.08f, 0.08f, 0.92f};
    CanvasGroup& group = page.GetSceneObject().AddComponent<CanvasGroup>();
    // A notice, not a wall: pointers pass through it to the panel underneath.
    group.blocksRaycasts = false;
    W::Label("Text", page.GetTransform(), W::kCentre, {520.0f, 100.0f}, {0.0f, 0.0f}, 34).SetText(W::Caption("NoCurrency"));
    auto& view = page.GetSceneObject().AddComponent<Common::NoCurrencyView>();
    view._canvasGroup = &group;
    // The object is switched off last, when the view already holds its group.
    page.GetSceneObject().SetActive(false);
    return view;
}

}
