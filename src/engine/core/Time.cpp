/*
 * Keeps the frame clock: BeginFrame() bounds the measured frame length and derives the scaled step
 * and both running totals from it.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void Time::SetTimeScale(float scale) {
    // A negative or NaN scale would run time backwards or poison every timer.
    timeScale_ = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

// The fixed step length is left as it is.
void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    timeScale_ = 1.0f;
    gameTime_ = 0.0;
    unscaledTime_ = 0.0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    // A stall of 2 s counts as a third of a second.
    unscaledDeltaTime_ = std::min(unscaledSeconds, kMaxFrame);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

}
