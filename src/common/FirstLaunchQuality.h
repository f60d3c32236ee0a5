#pragma once
#include "common/stores/Quality.h"
#include "engine/scene/BehaviourOf.h"

#include <array>

namespace Korvan::Common {

// On a first launch in a window (no settings were stored), finds the graphics quality that this
// computer holds at 60 fps: on a software renderer Middle at once; otherwise the first seconds at
// each level are timed, and a level whose median frame misses 60 fps gives way to the one below,
// until one holds or Low is reached. The level goes through the settings' own setter (so it is
// stored) and the outcome is logged once. A quality the player sets meanwhile ends it; headless
// runs and runs given --quality never make one.
class FirstLaunchQuality final : public Engine::BehaviourOf<FirstLaunchQuality> {
public:
    using Quality = Stores::Impls::Quality;

    static constexpr float kSettleSeconds = 0.5f;   // s of each level left untimed: its first frames are slow anyway
    static constexpr float kMeasureSeconds = 2.0f;  // s of real time timed at each level
    static constexpr float kHoldsFrame = 1.15f / 60.0f;  // s: a median frame up to this still holds 60 fps

    bool software = false;  // the window draws on a software renderer

    // A copy is a new measurement of its own.
    static void Fields(auto& field) { field(&Self::software); }

    // One frame of real time (Update feeds the frame loop's); tests feed frames directly.
    void Sample(float frameSeconds);
    bool Done() const { return _done; }

    void Update() override;
    void Inspect(Engine::Readout& out) const override;

private:
    void Begin();
    void Finish(const char* why, float fps);
    float MedianFrame();

    bool _begun = false;
    bool _done = false;
    Quality _level = Quality::High;  // what is being timed
    Quality _started = Quality::High;
    float _startFps = 0.0f;  // measured at the level it started at
    float _elapsed = 0.0f;   // s at this level
    int _count = 0;
    std::array<float, 1024> _samples{};
};

}
