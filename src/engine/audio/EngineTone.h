#pragma once
#include "engine/audio/WhiteNoise.h"

namespace Korvan::Engine {

// The running sound of a car's engine: the firing note of a four-cylinder four-stroke with its
// harmonics. Revs set the pitch; load (throttle) brightens the timbre and adds intake roar, so a
// lifted foot during a gear change sounds duller. Both glide to their targets so the sound never
// jumps between frames.
class EngineTone final {
public:
    static constexpr int kHarmonics = 8;

    // Hz of the firing note at rpm.
    static float FiringFrequency(float rpm);

    // From a standstill at these values, with no glide.
    void Reset(float rpm, float load);
    // rpm, load 0..1
    void SetTarget(float rpm, float load);
    // One sample, -1..1, at sampleRate.
    float Next(float sampleRate);

private:
    float rpm_ = 800.0f, load_ = 0.0f;
    float targetRpm_ = 800.0f, targetLoad_ = 0.0f;
    double phase_ = 0.0;  // radians, wrapped at 4 pi so the half-order rumble stays continuous
    float roar_ = 0.0f;   // low-passed noise
    float glideRate_ = 0.0f, glide_ = 0.0f;  // the glide's step at the last sample rate
    WhiteNoise noise_{0x1234567u};
};

}
