#pragma once
#include "engine/services/Ad.h"

namespace Korvan::Engine {

// A full-screen advertisement shown between two parts of the game.
class InterstitialAd final : public Ad {
public:
    explicit InterstitialAd(std::string unitId) : Ad(AdFormat::Interstitial, std::move(unitId)) {}

    // Puts the loaded ad on screen; OnAdClosed follows when it ends or is closed. One that is not
    // loaded refuses, with an error line.
    void Show();
};

}
