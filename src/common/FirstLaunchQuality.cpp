/*
 * Times frames at the current graphics level and steps down one level at a time until the median
 * frame is short enough or Low is reached. Update feeds Sample until _done is set; the first
 * Sample calls Begin, which reads the stored level, and each step down restarts the timing.
 */
#include "common/FirstLaunchQuality.h"

#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Readout.h"

#include <algorithm>
#include <string_view>

namespace Korvan::Common {

namespace {
Stores::Impls::GameSettings& Settings() { return Stores::Storage::Instance().GameSettings(); }
std::string_view Name(FirstLaunchQuality::Quality quality) { return Engine::QualitySettings::LevelName(static_cast<int>(quality)); }
}

void FirstLaunchQuality::Begin() {
    _begun = true;
    _level = _started = Settings().GraphicsQuality();
    // At Middle or below, a software renderer is timed like any other.
    if (software && _level > Quality::Middle) {
        Settings().SetGraphicsQuality(Quality::Middle);
        _level = Quality::Middle;
        Finish("the GPU is emulated in software", 0.0f);
    }
}

void FirstLaunchQuality::Update() {
    if (!_done) Sample(Engine::Time::UnscaledDeltaTime());
}

void FirstLaunchQuality::Sample(float frameSeconds) {
    if (_done) return;
    if (!_begun) Begin();
    // Begin may already have finished the job for a software renderer.
    if (_done) return;
    if (Settings().GraphicsQuality() != _level) {
        // The player chose a quality: theirs stands.
        _done = true;
        return;
    }
    _elapsed += frameSeconds;
    if (_elapsed <= kSettleSeconds) return;
    // When the array is full, later frames are dropped but the clock runs on, so the median then
    // covers the first 1024 timed frames.
    if (_count < static_cast<int>(_samples.size())) _samples[static_cast<std::size_t>(_count++)] = frameSeconds;
    if (_elapsed < kSettleSeconds + kMeasureSeconds) return;
    const float median = MedianFrame();
    const float fps = median > 0.0f ? 1.0f / median : 0.0f;
    // The limit is 1.15 / 60 s, about 19.2 ms, so a median of 19 ms (about 53 fps) still passes.
    if (median <= kHoldsFrame || _level == Quality::Low) {
        Finish(median <= kHoldsFrame ? "it holds 60 fps" : "no level holds 60 fps", fps);
        return;
    }
    // True only for the first step down, since _level then moves away from _started.
    if (_level == _started) _startFps = fps;
    _level = static_cast<Quality>(static_cast<int>(_level) - 1);
    Settings().SetGraphicsQuality(_level);
    _elapsed = 0.0f;
    _count = 0;
}

float FirstLaunchQuality::MedianFrame() {
    if (_count == 0) return 0.0f;
    // Partly reorders the samples. An even count takes the upper of the two middle values: with 4
    // samples, index 2.
    auto* middle = _samples.begin() + _count / 2;
    std::nth_element(_samples.begin(), middle, _samples.begin() + _count);
    return *middle;
}

void FirstLaunchQuality::Finish(const char* why, float fps) {
    _done = true;
    if (_level == _started) return;  // nothing changed: nothing to say
    if (fps > 0.0f) {
        Engine::Log::Info("graphics quality set to {} on this first launch: {} ran at {:.0f} fps here, {} at {:.0f} ({}); the "
                          "settings change it",
                          Name(_level), Name(_started), _startFps, Name(_level), fps, why);
    } else {
        Engine::Log::Info("graphics quality set to {} on this first launch ({}); the settings change it", Name(_level), why);
    }
}

void FirstLaunchQuality::Inspect(Engine::Readout& out) const {
    out.Add("done", _done);
    out.Add("level", static_cast<int>(_level));
}

}
