/*
 * Handles the state changes an ad makes by itself. Load just notes the frame and time of the
 * request, and the client finishes it later from its Update; Destroy is final and cuts the
 * listeners before it tells the client.
 */
#include "engine/services/Ad.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdsClient.h"

namespace Korvan::Engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "ad";
}

void Ad::Load() {
    if (state_ == State::Destroyed || state_ == State::Showing) {
        Log::Error("{} ad {} cannot load: it is {}", AdFormatName(format_), unitId_,
                   state_ == State::Destroyed ? "destroyed" : "on screen");
        return;
    }
    state_ = State::Loading;
    requestFrame_ = Time::FrameCount();
    requestTime_ = Time::UnscaledTime();
}

void Ad::Destroy() {
    if (state_ == State::Destroyed) return;
    // Kept because the state is overwritten before Forget, which needs it to decide about the
    // panel.
    const bool wasShowing = state_ == State::Showing;
    state_ = State::Destroyed;
    OnAdLoaded.DisconnectAll();
    OnAdFailedToLoad.DisconnectAll();
    OnAdClosed.DisconnectAll();
    if (AdsClient::Exists()) AdsClient::Instance().Forget(*this, wasShowing);
}

}
