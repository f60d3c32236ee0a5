#pragma once
#include "engine/services/Ad.h"

namespace Korvan::Engine {

// A full-screen advertisement that pays the player: OnUserEarnedReward when it is watched to its
// end (and the viewer earns, as the client's settings say), then OnAdClosed. Closed early, it pays nothing.
class RewardedAd final : public Ad {
public:
    Signal<> OnUserEarnedReward;

    explicit RewardedAd(std::string unitId) : Ad(AdFormat::Rewarded, std::move(unitId)) {}

    // As InterstitialAd::Show.
    void Show();
};

}
