/*
 * Answers questions that depend on a widget's ancestors: its root canvas, and the joint effect of
 * the canvas groups over it. Each one climbs the parents from the object itself and keeps no
 * result. The group queries share one walk and differ in what they gather: alpha is multiplied
 * through, while the two flags stop at the first refusal.
 */
#include "engine/ui/Widgets.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace Korvan::Engine {

namespace {

// Calls visit(group) for the enabled groups that apply to object, nearest first; stops when it returns false.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const CanvasGroup* group = at->GetSceneObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!group || !group->Enabled()) continue;
        // The group is visited before ignoreParentGroups is tested: it cuts off the groups above
        // but still applies itself.
        if (!visit(*group) || group->ignoreParentGroups) return;
    }
}

}

Canvas* Widgets::RootCanvas(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        // Overwritten on the way up, so the topmost canvas wins over nested ones.
        if (Canvas* canvas = at->GetSceneObject().GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

bool Widgets::Visible(const Behaviour& widget) {
    if (!widget.IsActiveAndEnabled()) return false;
    const Canvas* canvas = RootCanvas(widget.GetSceneObject());
    // A widget under no canvas is not visible. Group alpha plays no part: one faded to 0 still
    // counts as visible.
    return canvas && canvas->IsActiveAndEnabled();
}

float Widgets::GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool Widgets::GroupsInteractable(const SceneObject& object) {
    bool allowed = true;
    // The assignment is also the return value, so a false both sets the answer and ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.interactable; });
    return allowed;
}

bool Widgets::GroupsBlockRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { return blocks = group.blocksRaycasts; });
    return blocks;
}

void Widgets::AddRect(Readout& out, const RectTransform& rect) {
    const Rect r = rect.ScreenRect();
    // Doubled braces print as single ones, which makes the value a JSON object; AddRaw is given it
    // ready formatted.
    out.AddRaw("rect", fmt::format(R"({{"x":{},"y":{},"width":{},"height":{}}})", r.x, r.y, r.width, r.height));
}

void Widgets::AddCommon(Readout& out, const Behaviour& widget) {
    out.Add("visible", Visible(widget));
    if (const RectTransform* rect = widget.GetSceneObject().GetComponent<RectTransform>()) AddRect(out, *rect);
}

}
