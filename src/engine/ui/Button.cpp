/*
 * Counts the pointers holding the button and passes pointer callbacks on as signals, the click
 * with its sound.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace Korvan::Engine {

void Button::OnPointerDown() {
    ++pressed_;
    onPointerDown.Emit();
}

void Button::OnPointerUp() {
    // OnDisable zeroes the count during a hold, so the up that follows must not take it below
    // zero.
    if (pressed_ > 0) --pressed_;
    onPointerUp.Emit();
}

void Button::OnPointerClick() {
    if (!clickClip.empty()) AudioSource::PlayOneShot(clickClip, clickVolume);
    onClick.Emit();
}

void Button::Inspect(Readout& out) const {
    // The label is what a player reads on the button.
    if (const Text* label = GetSceneObject().GetComponentInChildren<Text>(true)) out.Add("text", label->GetText());
    InspectSelectable(out);
    out.Add("pressed", IsPressed());
}

}
