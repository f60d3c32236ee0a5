/*
 * Plays the prize reveal as a chain of per-frame routines. Reveal first resets the shared widgets
 * to their starting state, then waits for the fade and the growth in turn, and only then lets the
 * player continue. A caller awaiting Reveal therefore resumes once the button is usable, not once
 * it is pressed.
 */
#include "rewards/RewardReveal.h"

#include "engine/scene/ObjectRemap.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

namespace Korvan::Rewards {

using namespace Engine;

Routine RewardReveal::Reveal(const Image& picture, const Text& caption) {
    rewardBackground->GetSceneObject().SetActive(true);
    rewardIcon->GetSceneObject().SetActive(true);
    // FadeIn counts up from the current alpha, so without this reset a second reveal would start
    // already dimmed.
    rewardBackground->color = {0.0f, 0.0f, 0.0f, 0.0f};
    auto* iconRect = rewardIcon->GetSceneObject().GetComponent<RectTransform>();
    const auto* pictureRect = picture.GetSceneObject().GetComponent<RectTransform>();
    // The prize is shown at twice the size of its picture on the panel.
    if (iconRect && pictureRect) iconRect->sizeDelta = pictureRect->sizeDelta * 2.0f;
    // ScaleUp likewise grows from the current scale and would end at once if it were still 1.
    rewardIcon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    rewardIcon->sprite = picture.sprite;
    rewardIcon->color = picture.color;
    rewardAmountText->SetText(caption.GetText());
    // Keeps the reveal from being dismissed before the picture has fully grown.
    tapToContinueButton->interactable = false;
    tapToContinueText->GetSceneObject().SetActive(false);

    co_await FadeIn(*rewardBackground);
    co_await ScaleUp(*rewardIcon);

    tapToContinueButton->interactable = true;
    tapToContinueText->GetSceneObject().SetActive(true);
}

Routine RewardReveal::FadeIn(Image& image) {
    while (image.color.a < kDimAlpha) {
        image.color.a += kFadeStep;
        co_await NextFrame{};
    }
    // Fifteen steps of 0.05 reach 0.75, past the limit, so the alpha is brought back to 0.72.
    image.color.a = kDimAlpha;
}

Routine RewardReveal::ScaleUp(Image& image) {
    Transform& transform = image.GetTransform();
    while (transform.LocalScale().x < 1.0f) {
        transform.SetLocalScale(transform.LocalScale() + glm::vec3(kGrowStep));
        co_await NextFrame{};
    }
    // Removes the rounding error the repeated additions leave.
    transform.SetLocalScale(glm::vec3(1.0f));
}

void RewardReveal::HideReveal() {
    rewardBackground->GetSceneObject().SetActive(false);
    rewardIcon->GetSceneObject().SetActive(false);
}


void RewardReveal::InspectReveal(Readout& out) const {
    out.Add("revealing", rewardBackground->GetSceneObject().ActiveSelf() || rewardIcon->GetSceneObject().ActiveSelf());
}

}
