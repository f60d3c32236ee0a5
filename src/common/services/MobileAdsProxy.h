#pragma once
#include "engine/scene/PersistentService.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace Korvan::Engine {
class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;
}

namespace Korvan::Common {

// The game's one contact with the advertising service: it keeps an interstitial, a rewarded ad
// and a banner loaded, shows them on request and runs the caller's continuation when the ad
// closes, or at once when none is ready. The first proxy wins and lives across scene loads; a
// later one removes its own object.
class MobileAdsProxy final : public Engine::PersistentService<MobileAdsProxy> {
public:
    // The advertising network's public test units, until the game has units of its own.
    std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardAdUnitId = "ca-app-pub-3940256099942544/5224354917";
    std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::array<std::string, 3> testDeviceIds = {
        "3f7a2c9d1e8b4a6f0c5d7e9a2b4c6d8e",
        "a1b2c3d4e5f60718293a4b5c6d7e8f90",
        "0d9c8b7a6f5e4d3c2b1a09f8e7d6c5b4",
    };

    // Throws std::invalid_argument("MobileAds not created") when there is none.
    static MobileAdsProxy& Instance();

    void ShowInterstitial(std::function<void()> closed);
    void ShowReward(std::function<void(bool earned)> closedReward);
    bool CanShowReward() const;
    void ShowBanner();
    void HideBanner();

    MobileAdsProxy();
    // A copy takes the settings only: the ads belong to the proxy that requested them.
    static void Fields(auto& field) {
        field(&Self::interstitialAdUnitId);
        field(&Self::rewardAdUnitId);
        field(&Self::bannerAdUnitId);
        field(&Self::testDeviceIds);
        field.Shown(&Self::_showBanner, "showBanner");
    }
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    void Claimed() override;
    void RequestInterstitial();
    void RequestReward();
    void RequestBanner();
    void LetGo(const Engine::Ad& ad);

    std::shared_ptr<Engine::InterstitialAd> _interstitial;
    std::shared_ptr<Engine::RewardedAd> _rewardedAd;
    // The ads shown and not yet closed: a new request replaces _rewardedAd or _interstitial while
    // one of them may still be on screen, and the ad must live until it closes, or whoever waits
    // for its close would wait for ever.
    std::vector<std::shared_ptr<Engine::Ad>> _onScreen;
    std::shared_ptr<Engine::BannerView> _bannerView;
    bool _showBanner = false;
    bool _earnedReward = false;
    // Expires with the proxy, so a client answer that comes later finds it gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}
