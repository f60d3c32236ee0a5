#pragma once
#include "engine/scene/PersistentService.h"
#include "engine/services/Ad.h"
#include "engine/services/AdsSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvan::Engine {

class BannerView;
class Button;
class InterstitialAd;
class RewardedAd;
class SceneObject;
class Text;

// The local stand-in of an advertising network. Ads load after a short delay, filled or not as
// the settings say; a shown ad is a full-screen panel of widgets ("AdPanel") over everything, with
// a countdown on unscaled time and a close button ("AdPanel/Close"); it closes by itself when its
// time is up, and a rewarded ad pays only then. The banner is a strip at the bottom ("AdBanner").
// Every event reaches its listeners from Update, in a later frame than its cause. It lives, with
// its panels, on an object kept across scene loads.
class AdsClient final : public PersistentService<AdsClient> {
public:
    // The canvases' sortOrder: the full-screen panel over every game canvas, the banner under it.
    // A game canvas that must cover the banner (a pause menu dimming the screen) sorts between them.
    static constexpr int kPanelSortOrder = 1000;
    static constexpr int kBannerSortOrder = 900;

    // Creates the object "AdsClient" and its panels on first use.
    static AdsClient& Instance() { return Made(); }

    AdsSettings& Settings() { return settings_; }
    const AdsSettings& Settings() const { return settings_; }

    // completed runs in a later frame.
    void Initialize(std::function<void()> completed);
    // Devices that get test ads: 32 hexadecimal digits each; others are dropped with an error line.
    void SetTestDeviceIds(const std::vector<std::string>& ids);
    const std::vector<std::string>& TestDeviceIds() const { return testDeviceIds_; }

    // An empty unit id throws std::invalid_argument, as a network refuses a request without one.
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);
    // Hidden until shown; at the bottom of the screen.
    std::shared_ptr<BannerView> CreateBanner(std::string unitId);

    // Some ad of format that is still held reports itself loaded.
    bool AnyLoaded(AdFormat format) const;
    bool BannerVisible() const;
    // The full-screen ad on screen, or nullptr.
    const Ad* Showing() const;
    // Closes the ad on screen, as its close button does: in the next frame, without the reward.
    void CloseShowing();

    // For the ads themselves.
    void Present(Ad& ad);
    void Forget(Ad& ad, bool wasShowing);
    void RefreshBanner();

    AdsClient() = default;
    static void Fields(auto&) {}
    void Update() override;
    void Inspect(Readout& out) const override;

private:
    void Claimed() override;
    struct Pending {
        std::int64_t frame;
        std::function<void()> run;
    };

    void BuildPanels();
    template <class T>
    std::shared_ptr<T> Track(std::shared_ptr<T> ad);
    void FinishLoads();
    void RunShowing();
    void EndShowing(bool toTheEnd);
    void ShowCountdown(int seconds);

    AdsSettings settings_;
    std::vector<std::string> testDeviceIds_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<Pending> pending_;
    std::weak_ptr<Ad> showing_;
    std::int64_t shownFrame_ = 0;
    double shownTime_ = 0.0;  // s of unscaled time
    int shownCountdown_ = -1;
    bool closeRequested_ = false;
    SceneObject* panel_ = nullptr;
    SceneObject* banner_ = nullptr;
    Text* title_ = nullptr;
    // Their captions are looked up when they show: the texts may not be loaded when the panels are built.
    Text* closeLabel_ = nullptr;
    Text* bannerLabel_ = nullptr;
    Text* countdown_ = nullptr;
};

}
