/*
 * Builds one row of the upgrade list from widgets and wires the parts that change into a view
 * component on the row itself. The caption and the arrow are set once here and not handed over,
 * while the bars, level texts, button and price are stored in the view's fields.
 */
#include "content/UpgradeRowContent.h"

#include "common/CarUpgradeItemView.h"
#include "content/MenuWidgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

Common::CarUpgradeItemView& UpgradeRowContent::Build(const char* name, const char* captionKey, Transform& parent, float offsetY,
                                                     bool fromBottom) {
    // Offsets grow downwards, so a row tied to the parent's bottom edge needs the negated value:
    // offsetY 80 becomes -80 there, which is 80 units above that edge.
    RectTransform& row = fromBottom ? W::Widget(name, parent, {0.5f, 1.0f}, {kWidth, kHeight}, {0.0f, -offsetY})
                                    : W::Widget(name, parent, {0.5f, 0.0f}, {kWidth, kHeight}, {0.0f, offsetY});
    row.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    Transform& inside = row.GetTransform();
    auto& view = row.GetSceneObject().AddComponent<Common::CarUpgradeItemView>();

    W::Label("Name", inside, W::kLeft, {140.0f, 40.0f}, {12.0f, 0.0f}, 22, TextAnchor::MiddleLeft).SetText(W::Caption(captionKey));
    // Both bars are 12 units high with their positions 18 apart, which leaves a gap of 6 between
    // them.
    view._maxProgress = &W::Bar("MaxProgress", inside, W::kLeft, {170.0f, 12.0f}, {160.0f, -9.0f}, W::kBarMax);
    view._levelProgress = &W::Bar("LevelProgress", inside, W::kLeft, {170.0f, 12.0f}, {160.0f, 9.0f}, W::kBarLevel);
    view._currentLevel.push_back(&W::Label("CurrentLevel", inside, W::kLeft, {44.0f, 40.0f}, {342.0f, 0.0f}, 26));
    // The arrow and the next level hang under one object so that they can be shown or hidden
    // together. Their widths, 36 and 44, fill its 80 exactly.
    RectTransform& next = W::Widget("NextLevelGroup", inside, W::kLeft, {80.0f, 40.0f}, {386.0f, 0.0f});
    view._nextLevelGroup = &next.GetSceneObject();
    W::Label("Arrow", next.GetTransform(), W::kLeft, {36.0f, 40.0f}, {0.0f, 0.0f}, 26).SetText(">");
    view._nextLevel = &W::Label("NextLevel", next.GetTransform(), W::kRight, {44.0f, 40.0f}, {0.0f, 0.0f}, 26);
    view._upgrade = &W::Button("Upgrade", inside, W::kRight, {160.0f, 52.0f}, {-6.0f, 0.0f}, "", 26, W::kGo);
    // The price is the button's own caption, so the button has to exist before this lookup.
    view._price = view._upgrade->GetSceneObject().GetComponentInChildren<Text>(true);
    return view;
}

}
