#pragma once
#include <glm/vec2.hpp>

#include <array>

namespace Korvan::Engine {

// The page's canvas (browser build only): the page's style sizes it, and its pixels follow that
// size times the device's pixel ratio, capped. A phone's ratio of 3 or more would cost a frame
// time the game cannot spare, so the cap starts at 2 and comes down while frames are slow.
class WebCanvas final {
public:
    // Gives the canvas the pixel size its CSS size asks for; called once a frame before drawing.
    static void Fit();
    // The canvas in pixels as of the last Fit, at least 1×1.
    static glm::ivec2 Size() { return size_; }
    static float PixelRatio() { return ratio_; }
    // The highest ratio used (the page's `?pixelRatio=`); from 0.5 to 4.
    static void SetMaxPixelRatio(float cap);
    // The browser reports a touch screen (navigator.maxTouchPoints), as a phone's does.
    static bool TouchScreen();
    // A real frame's length, s: a run of slow frames lowers the cap by a half, down to 1.
    static void NoteFrame(double seconds);

private:
    static constexpr int kWindow = 90;            // frames judged together
    static constexpr double kSlowFrame = 1.0 / 40;  // s, a median above this lowers the cap

    static inline glm::ivec2 size_{1, 1};
    static inline float cap_ = 2.0f;
    static inline float ratio_ = 1.0f;
    static inline std::array<double, kWindow> frames_{};
    static inline int counted_ = 0;
};

}
