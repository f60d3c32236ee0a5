#pragma once
#include "engine/core/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvan::Engine {

enum class AdFormat { Interstitial, Rewarded, Banner };

// One advertisement of the local ads client: made by AdsClient for a unit id, then loaded, shown
// and closed. Its events come from the client's Update, on the game thread, in a later frame than
// the call that caused them; whoever holds the ad owns it, and an ad that is let go hears nothing more.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { Created, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };

    Signal<> OnAdLoaded;
    Signal<const std::string&> OnAdFailedToLoad;  // the reason
    Signal<> OnAdClosed;

    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;
    virtual ~Ad() = default;

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }
    State GetState() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsDestroyed() const { return state_ == State::Destroyed; }

    // Starts a load (again); it ends after the client's load delay, filled or not as its settings say.
    // A destroyed ad or one on screen refuses, with an error line.
    void Load();
    // No more events; a banner disappears. A full-screen ad on screen closes without its events.
    void Destroy();

protected:
    Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

private:
    friend class AdsClient;

    AdFormat format_;
    std::string unitId_;
    State state_ = State::Created;
    std::int64_t requestFrame_ = 0;  // its events wait for a later frame
    double requestTime_ = 0.0;       // s of unscaled time
};

const char* AdFormatName(AdFormat format);

}
