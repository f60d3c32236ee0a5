/*
 * Plays an ad service locally: a load waits for a set time and then succeeds or fails by
 * settings_.fill, and a full-screen ad is a panel with a countdown. Claimed builds the panels
 * switched off, and the Create methods hand out ads that the client itself holds weakly. Present
 * puts a loaded ad on screen; from then on Update counts it down and EndShowing closes it and
 * emits its events. Requests carry the frame they were made in, and Update leaves them alone until
 * a later one.
 */
#include "engine/services/AdsClient.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/Localization.h"
#include "engine/services/RewardedAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace Korvan::Engine {

namespace {

constexpr double kTimeSlack = 1e-6;     // s: frame times summed in a double land this close

bool IsDeviceId(const std::string& id) {
    // The parameter is unsigned char because isxdigit is undefined for the negative values a plain
    // char can hold.
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
}

RectTransform& Widget(SceneObject& parent, const char* name) {
    return CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
}

// The panel's captions, from the "Service Texts" table in the player's language.
std::string_view ServiceText(std::string_view key) { return Localization::Instance().GetLocalizedString("Service Texts", key); }

Text& Label(SceneObject& parent, const char* name, std::string_view text, int fontSize) {
    RectTransform& rect = Widget(parent, name);
    rect.Stretch();
    Text& label = rect.GetSceneObject().AddComponent<Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return label;
}

}

void AdsClient::Claimed() { BuildPanels(); }

void AdsClient::BuildPanels() {
    SceneObject& root = GetSceneObject();

    panel_ = &CreateObject("AdPanel", &root.GetTransform());
    // Switched off before its components are added, so their Awake waits until Present first
    // activates the panel.
    panel_->SetActive(false);
    panel_->AddComponent<Canvas>().sortOrder = kPanelSortOrder;
    panel_->AddComponent<CanvasGroup>();
    RectTransform& backdrop = Widget(*panel_, "Backdrop");
    backdrop.Stretch();
    backdrop.GetSceneObject().AddComponent<Image>().color = {0.05f, 0.05f, 0.08f, 1.0f};
    RectTransform& title = Widget(*panel_, "Title");
    title.Place({0.5f, 0.35f}, {800.0f, 80.0f});
    title_ = &title.GetSceneObject().AddComponent<Text>();
    title_->fontSize = 48;
    title_->color = {1.0f, 1.0f, 1.0f, 1.0f};
    RectTransform& countdown = Widget(*panel_, "Countdown");
    countdown.Place({0.5f, 0.55f}, {400.0f, 140.0f});
    countdown_ = &countdown.GetSceneObject().AddComponent<Text>();
    countdown_->fontSize = 120;
    countdown_->color = {1.0f, 1.0f, 1.0f, 1.0f};
    RectTransform& close = Widget(*panel_, "Close");
    close.Place({1.0f, 0.0f}, {180.0f, 64.0f}, {-24.0f, 24.0f});
    close.GetSceneObject().AddComponent<Image>().color = {0.3f, 0.3f, 0.35f, 1.0f};
    // The click just sets a flag and RunShowing acts on it from Update, so the button is not
    // switched off in the middle of its own click.
    close.GetSceneObject().AddComponent<Button>().onClick.Connect([this] { CloseShowing(); });
    closeLabel_ = &Label(close.GetSceneObject(), "Label", {}, 28);

    banner_ = &CreateObject("AdBanner", &root.GetTransform());
    banner_->SetActive(false);
    banner_->AddComponent<Canvas>().sortOrder = kBannerSortOrder;
    RectTransform& strip = Widget(*banner_, "Strip");
    strip.Place({0.5f, 1.0f}, {BannerView::kWidth, BannerView::kHeight});
    strip.GetSceneObject().AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1.0f};
    bannerLabel_ = &Label(strip.GetSceneObject(), "Label", {}, 20);
    bannerLabel_->color = {0.1f, 0.1f, 0.1f, 1.0f};
}

void AdsClient::Initialize(std::function<void()> completed) {
    // The callback runs from Update in a later frame, and an empty one is dropped there.
    pending_.push_back({Time::FrameCount(), std::move(completed)});
}

void AdsClient::SetTestDeviceIds(const std::vector<std::string>& ids) {
    testDeviceIds_.clear();
    for (const auto& id : ids) {
        if (IsDeviceId(id)) {
            testDeviceIds_.push_back(id);
        } else {
            Log::Error("ads: test device id '{}' is not 32 hexadecimal digits; it is dropped", id);
        }
    }
}

template <class T>
std::shared_ptr<T> AdsClient::Track(std::shared_ptr<T> ad) {
    if (ad->UnitId().empty()) throw std::invalid_argument(fmt::format("the {} ad has no unit id", AdFormatName(ad->Format())));
    // Entries of ads that were let go are cleared out whenever a new one is made, so the list does
    // not keep growing.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& held) { return held.expired(); });
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdsClient::CreateInterstitial(std::string unitId) {
    return Track(std::make_shared<InterstitialAd>(std::move(unitId)));
}

std::shared_ptr<RewardedAd> AdsClient::CreateRewarded(std::string unitId) {
    return Track(std::make_shared<RewardedAd>(std::move(unitId)));
}

std::shared_ptr<BannerView> AdsClient::CreateBanner(std::string unitId) {
    auto banner = Track(std::make_shared<BannerView>(std::move(unitId)));
    banner->Hide();
    return banner;
}

bool AdsClient::AnyLoaded(AdFormat format) const {
    for (const auto& held : ads_) {
        const auto ad = held.lock();
        if (ad && ad->Format() == format && ad->IsLoaded()) return true;
    }
    return false;
}

bool AdsClient::BannerVisible() const { return banner_ && banner_->ActiveSelf(); }

// The pointer owns nothing: the lock ends with this call, so it is good only while someone else
// holds the ad.
const Ad* AdsClient::Showing() const {
    const auto ad = showing_.lock();
    return ad && ad->GetState() == Ad::State::Showing ? ad.get() : nullptr;
}

void AdsClient::CloseShowing() {
    // Ignored when no ad is on screen, so a stray request does not wait for the next ad.
    if (Showing()) closeRequested_ = true;
}

void AdsClient::Present(Ad& ad) {
    if (!ad.IsLoaded()) {
        Log::Error("{} ad {} cannot show: it is not loaded", AdFormatName(ad.Format()), ad.UnitId());
        return;
    }
    if (Showing()) {
        // Refusing silently would leave whoever waits for its close waiting for ever.
        Log::Error("{} ad {} cannot show while another ad is on screen; it closes unseen", AdFormatName(ad.Format()),
                   ad.UnitId());
        ad.state_ = Ad::State::Closed;
        // A weak reference, so the waiting event does not keep alive an ad whose holder has let it
        // go.
        std::weak_ptr<Ad> held = ad.weak_from_this();
        pending_.push_back({Time::FrameCount(), [held] {
                                if (const auto late = held.lock(); late && !late->IsDestroyed()) late->OnAdClosed.Emit();
                            }});
        return;
    }
    ad.state_ = Ad::State::Showing;
    showing_ = ad.weak_from_this();
    shownFrame_ = Time::FrameCount();
    shownTime_ = Time::UnscaledTime();
    // Forget takes down a destroyed ad without clearing this flag, so a close asked for that one
    // would otherwise end the new ad early.
    closeRequested_ = false;
    title_->SetText(ServiceText(ad.Format() == AdFormat::Rewarded ? "RewardedVideo" : "Advertisement"));
    closeLabel_->SetText(ServiceText("Close"));
    // No countdown value is -1, so the call below writes the label even if the last ad stopped on
    // the same number.
    shownCountdown_ = -1;
    // A duration of 4.2 s starts at 5, and a negative one counts as 0.
    ShowCountdown(static_cast<int>(std::ceil(std::max(0.0f, settings_.durationSeconds))));
    panel_->SetActive(true);
}

void AdsClient::ShowCountdown(int seconds) {
    if (seconds == shownCountdown_) return;
    shownCountdown_ = seconds;
    char digits[16];
    // format_to_n adds no closing zero, so the length comes from the end it returns. The longest
    // 32-bit int takes 11 characters, which fits the 16.
    const auto end = fmt::format_to_n(digits, sizeof digits, "{}", seconds).out;
    countdown_->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void AdsClient::Forget(Ad& ad, bool wasShowing) {
    // Showing() would not find the ad here, as Destroy has already changed its state, so showing_
    // is compared directly.
    if (wasShowing && showing_.lock().get() == &ad) {
        showing_.reset();
        panel_->SetActive(false);
    }
    RefreshBanner();
}

void AdsClient::RefreshBanner() {
    if (!banner_) return;
    // One strip serves all banner ads: with two of them visible, hiding one leaves it up.
    bool visible = false;
    for (const auto& held : ads_) {
        const auto ad = held.lock();
        if (ad && ad->Format() == AdFormat::Banner && static_cast<const BannerView&>(*ad).IsVisible()) visible = true;
    }
    if (banner_->ActiveSelf() != visible) {
        if (visible) bannerLabel_->SetText(ServiceText("Banner"));
        banner_->SetActive(visible);
    }
}

void AdsClient::Update() {
    // Work asked for in this frame waits for the next: answers never come back inside the call.
    const std::int64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].frame >= frame) {
            // The index moves on just for entries that stay; an erase brings the next entry to the
            // same index.
            ++i;
            continue;
        }
        // Moved out and erased before it runs, because the callback may add to pending_ and move
        // its storage. What it adds carries this frame's number and so waits.
        auto run = std::move(pending_[i].run);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (run) run();
    }
    FinishLoads();
    RunShowing();
}

void AdsClient::FinishLoads() {
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::UnscaledTime();
    // By index: a listener may make and load a new ad, which waits for a later frame.
    for (std::size_t i = 0; i < ads_.size(); ++i) {
        // Holding the ad here keeps it alive through its event even if a listener lets go of the
        // last other reference.
        const auto ad = ads_[i].lock();
        if (!ad || ad->state_ != Ad::State::Loading || ad->requestFrame_ >= frame) continue;
        // With loadSeconds at 0.5 and a request at 10.0 s, the load ends in the first Update at
        // 10.5 s or later, give or take the slack.
        if (now - ad->requestTime_ + kTimeSlack < settings_.loadSeconds) continue;
        if (settings_.fill) {
            // Set before the event, so that a listener can show the ad at once: Present refuses
            // one that is not Loaded.
            ad->state_ = Ad::State::Loaded;
            if (ad->Format() == AdFormat::Banner) RefreshBanner();
            ad->OnAdLoaded.Emit();
        } else {
            ad->state_ = Ad::State::FailedToLoad;
            Log::Error("{} ad {} failed to load: No fill", AdFormatName(ad->Format()), ad->UnitId());
            ad->OnAdFailedToLoad.Emit("No fill");
        }
    }
}

void AdsClient::RunShowing() {
    const auto ad = showing_.lock();
    if (!ad) {
        // Reached when idle, but also when the holder let go of a showing ad without Destroy; no
        // ad is left to get an event then, just the panel to take down.
        if (panel_ && panel_->ActiveSelf()) panel_->SetActive(false);
        return;
    }
    // Even a duration of 0 leaves the ad up until a later frame than the one it was shown in.
    if (Time::FrameCount() <= shownFrame_) return;
    const double left = settings_.durationSeconds - (Time::UnscaledTime() - shownTime_);
    // Checked before the time, so a close asked for in the frame the countdown runs out still
    // counts as early and earns no reward.
    if (closeRequested_) {
        EndShowing(false);
    } else if (left <= kTimeSlack) {
        EndShowing(true);
    } else {
        // Taking the slack off keeps 3.0000001 s from showing as 4.
        ShowCountdown(static_cast<int>(std::ceil(left - kTimeSlack)));
    }
}

void AdsClient::EndShowing(bool toTheEnd) {
    const auto ad = showing_.lock();
    // Cleared, and the panel taken down, before the events, so a listener can present the next ad
    // from inside them without this call undoing it. The local ad keeps the closing one alive
    // until then.
    showing_.reset();
    closeRequested_ = false;
    panel_->SetActive(false);
    if (!ad) return;
    ad->state_ = Ad::State::Closed;
    if (toTheEnd && settings_.earnReward && ad->Format() == AdFormat::Rewarded) {
        static_cast<RewardedAd&>(*ad).OnUserEarnedReward.Emit();
    }
    // The reward listener may have destroyed the ad, so its state is looked at again.
    if (!ad->IsDestroyed()) ad->OnAdClosed.Emit();
}

void AdsClient::Inspect(Readout& out) const {
    out.Add("fill", settings_.fill);
    out.Add("earnReward", settings_.earnReward);
    out.Add("duration", settings_.durationSeconds);
    const Ad* showing = Showing();
    out.Add("showing", showing ? AdFormatName(showing->Format()) : "");
}

}
