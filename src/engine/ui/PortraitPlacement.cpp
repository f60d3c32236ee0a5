#include "engine/ui/PortraitPlacement.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Korvan::Engine {

bool PortraitPlacement::IsPortrait() { return Screen::Height() > Screen::Width(); }

void PortraitPlacement::Apply() {
    RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    portraitApplied_ = IsPortrait();
    const Placement& placement = portraitApplied_ ? portrait : landscape;
    rect->Place(placement.anchor, placement.size, placement.offset);
}

void PortraitPlacement::OnEnable() { Apply(); }

// The window may turn (or be resized past square) at any frame; placing again only then.
void PortraitPlacement::Update() {
    if (IsPortrait() != portraitApplied_) Apply();
}

}
