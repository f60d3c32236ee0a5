#pragma once
#include "engine/scene/Routine.h"

namespace Korvan::Engine {
class Button;
class Image;
class Readout;
class Text;
}

namespace Korvan::Rewards {

// The reveal the daily reward and the wheel share: a dimmed background fading in, then the prize's
// picture growing to full size, then the tap-to-continue button. Both step per frame, not per
// second: the fade takes 15 frames, the growth 20.
struct RewardReveal {
    static constexpr float kDimAlpha = 0.72f;
    static constexpr float kFadeStep = 0.05f;  // alpha per frame
    static constexpr float kGrowStep = 0.05f;  // scale per frame

    Engine::Image* rewardBackground = nullptr;
    Engine::Image* rewardIcon = nullptr;
    Engine::Text* rewardAmountText = nullptr;
    Engine::Button* tapToContinueButton = nullptr;
    Engine::Text* tapToContinueText = nullptr;

    // Everything up to the grant, for the prize shown by picture and caption.
    Engine::Routine Reveal(const Engine::Image& picture, const Engine::Text& caption);
    static Engine::Routine FadeIn(Engine::Image& image);
    static Engine::Routine ScaleUp(Engine::Image& image);
    // What the tap-to-continue button does: hides the background and the picture.
    void HideReveal();

    static void SharedFields(auto& field) {
        field(&RewardReveal::rewardBackground);
        field(&RewardReveal::rewardIcon);
        field(&RewardReveal::rewardAmountText);
        field(&RewardReveal::tapToContinueButton);
        field(&RewardReveal::tapToContinueText);
    }
    // "revealing": the background or the picture shows.
    void InspectReveal(Engine::Readout& out) const;
};

}
