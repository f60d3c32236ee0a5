#include "engine/ui/TouchControl.h"

#include "engine/input/Input.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvan::Engine {

void TouchControl::Awake() {
    SceneObject& object = GetSceneObject();
    group_ = object.GetComponent<CanvasGroup>();
    if (!group_) group_ = &object.AddComponent<CanvasGroup>();
    Reveal(Input::Touched());
}

// A finger's first down is delivered before the frame's updates: the control shows in that frame.
void TouchControl::Update() {
    if (shown_ != Input::Touched()) Reveal(Input::Touched());
}

void TouchControl::Reveal(bool shown) {
    shown_ = shown;
    if (group_) group_->alpha = shown ? 1.0f : 0.0f;
}

void TouchControl::Inspect(Readout& out) const { out.Add("shown", shown_); }

}
