/*
 * Keeps an interstitial, a rewarded ad and a banner requested from the ads client. Claimed
 * initializes the client, whose answer starts the first three requests. From then on each
 * ShowInterstitial or ShowReward leads to a new request: when the shown ad closes, or at once when
 * none was loaded. _onScreen owns a shown ad until its close handler lets it go, and _showBanner
 * carries the wanted banner state across loading.
 */
#include "common/services/MobileAdsProxy.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdsClient.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"

#include <stdexcept>
#include <vector>

namespace Korvan::Common {

using Engine::AdsClient;
using Engine::Log;

MobileAdsProxy::MobileAdsProxy() = default;

MobileAdsProxy& MobileAdsProxy::Instance() {
    if (!Exists()) throw std::invalid_argument("MobileAds not created");
    return *Existing();
}

void MobileAdsProxy::Claimed() {
    AdsClient& client = AdsClient::Instance();
    client.SetTestDeviceIds(std::vector<std::string>(testDeviceIds.begin(), testDeviceIds.end()));
    // The answer may come after the proxy is gone, so the weak pointer is tested before anything
    // is reached through this.
    client.Initialize([this, alive = std::weak_ptr<int>(_alive)] {
        if (alive.expired()) return;
        RequestReward();
        RequestInterstitial();
        RequestBanner();
    });
}

void MobileAdsProxy::OnDestroy() {
    // A proxy that is not the claimed one leaves the shared registration alone.
    if (Existing() != this) return;
    PersistentService::OnDestroy();
    // _alive has no other strong owner, so this reset is what makes the callback from Claimed
    // return early.
    _alive.reset();
}

void MobileAdsProxy::RequestInterstitial() {
    try {
        if (_interstitial) _interstitial->Destroy();
        _interstitial.reset();
        _interstitial = AdsClient::Instance().CreateInterstitial(interstitialAdUnitId);
        _interstitial->Load();
    } catch (const std::exception& e) {
        // A failed creation leaves _interstitial null, so the next ShowInterstitial runs its
        // continuation at once and requests again.
        Log::Error("Request interstitial failed. {}", e.what());
    }
}

void MobileAdsProxy::RequestReward() {
    try {
        // This drops only the proxy's own reference; a rewarded ad still on screen lives on
        // through _onScreen.
        _rewardedAd.reset();
        _rewardedAd = AdsClient::Instance().CreateRewarded(rewardAdUnitId);
        _rewardedAd->Load();
    } catch (const std::exception& e) {
        Log::Error("Request reward failed. {}", e.what());
    }
}

void MobileAdsProxy::RequestBanner() {
    try {
        _bannerView = AdsClient::Instance().CreateBanner(bannerAdUnitId);
        _bannerView->Hide();
        Engine::BannerView* banner = _bannerView.get();
        // Connected before Load so the event cannot be missed. The handler reads _showBanner when
        // the ad arrives, so a ShowBanner or HideBanner made during loading still decides. It
        // holds a raw pointer because a shared one would make the banner own itself.
        banner->OnAdLoaded.Connect([this, banner] {
            if (_showBanner) banner->Show();
            else banner->Hide();
        });
        banner->Load();
    } catch (const std::exception& e) {
        Log::Error("Request banner failed. {}", e.what());
    }
}

void MobileAdsProxy::ShowBanner() {
    _showBanner = true;
    if (_bannerView) _bannerView->Show();
}

void MobileAdsProxy::HideBanner() {
    _showBanner = false;
    if (_bannerView) _bannerView->Hide();
}

void MobileAdsProxy::ShowInterstitial(std::function<void()> closed) {
    if (_interstitial && _interstitial->IsLoaded()) {
        Engine::InterstitialAd* ad = _interstitial.get();
        // The handler must disconnect itself, but its handle is known only once Connect returns;
        // the shared cell is captured first and filled afterwards.
        auto handle = std::make_shared<Engine::Signal<>::Handle>(0);
        *handle = ad->OnAdClosed.Connect([this, ad, handle, closed = std::move(closed)] {
            if (closed) closed();
            ad->OnAdClosed.Disconnect(*handle);
            LetGo(*ad);
            RequestInterstitial();
        });
        // Held before Show, so the ad has its second owner however soon it closes.
        _onScreen.push_back(_interstitial);
        ad->Show();
        return;
    }
    if (closed) closed();
    RequestInterstitial();
}

void MobileAdsProxy::ShowReward(std::function<void(bool earned)> closedReward) {
    // Cleared for each request, so a reward earned from an earlier ad is not reported for this
    // one; the earned handler sets it and the close handler passes it on.
    _earnedReward = false;
    if (_rewardedAd && _rewardedAd->IsLoaded()) {
        Engine::RewardedAd* ad = _rewardedAd.get();
        auto earnedHandle = std::make_shared<Engine::Signal<>::Handle>(0);
        auto closedHandle = std::make_shared<Engine::Signal<>::Handle>(0);
        *earnedHandle = ad->OnUserEarnedReward.Connect([this, ad, earnedHandle] {
            _earnedReward = true;
            ad->OnUserEarnedReward.Disconnect(*earnedHandle);
        });
        *closedHandle = ad->OnAdClosed.Connect([this, ad, closedHandle, closedReward = std::move(closedReward)] {
            if (closedReward) closedReward(_earnedReward);
            ad->OnAdClosed.Disconnect(*closedHandle);
            LetGo(*ad);
            RequestReward();
        });
        _onScreen.push_back(_rewardedAd);
        ad->Show();
        return;
    }
    Log::Error("Cannot show reward video");
    // With no ad ready the caller still gets its answer, false, and a new ad is requested for the
    // next attempt.
    if (closedReward) closedReward(false);
    RequestReward();
}

// The client holds an ad it closes until its close event is over, so this may drop the last owner.
void MobileAdsProxy::LetGo(const Engine::Ad& ad) {
    std::erase_if(_onScreen, [&ad](const std::shared_ptr<Engine::Ad>& held) { return held.get() == &ad; });
}

bool MobileAdsProxy::CanShowReward() const { return _rewardedAd && _rewardedAd->IsLoaded(); }

void MobileAdsProxy::Inspect(Engine::Readout& out) const {
    out.Add("interstitialLoaded", _interstitial && _interstitial->IsLoaded());
    out.Add("rewardLoaded", CanShowReward());
}

}
