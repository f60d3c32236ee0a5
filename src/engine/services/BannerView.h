#pragma once
#include "engine/services/Ad.h"

namespace Korvan::Engine {

// A strip advertisement at the bottom of the screen, in the standard banner size. It is on
// screen while it is loaded and shown.
class BannerView final : public Ad {
public:
    static constexpr float kWidth = 320.0f;  // canvas units
    static constexpr float kHeight = 50.0f;

    explicit BannerView(std::string unitId) : Ad(AdFormat::Banner, std::move(unitId)) {}

    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    bool IsVisible() const { return shown_ && IsLoaded(); }

private:
    bool shown_ = true;  // a new banner shows itself once loaded unless hidden
};

}
