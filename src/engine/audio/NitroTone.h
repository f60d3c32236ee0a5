#pragma once
#include "engine/audio/WhiteNoise.h"

namespace Korvan::Engine {

// The rush of a nitro boost: filtered noise that swells in with a rising whoosh when the boost
// opens and sinks away in a soft, falling tail when it closes. Level and brightness only ever
// glide, so switching it at any moment never clicks.
class NitroTone final {
public:
    // Below this level, switched off, it is inaudible and its voice can go.
    static constexpr float kSilentLevel = 1e-3f;

    // Off and silent.
    void Reset();
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    // Switched off and faded below kSilentLevel.
    bool Finished() const { return !on_ && level_ < kSilentLevel; }
    // One sample, -1..1, at sampleRate.
    float Next(float sampleRate);

private:
    void Prepare(float sampleRate);

    bool on_ = false;
    float level_ = 0.0f;      // 0..1, the swell in and the tail out
    float sweep_ = 0.0f;      // 0..1, how far the rush has brightened
    float kick_ = 0.0f;       // the whoosh's bump at an opening
    float kickDrive_ = 0.0f;  // what the bump rises toward; it decays from 1 at each opening
    float low_ = 0.0f, band_ = 0.0f, body_ = 0.0f;  // filter states
    // Per-sample factors for the last sample rate, worked out once.
    float rate_ = 0.0f;
    float attack_ = 0.0f, release_ = 0.0f, sweepUp_ = 0.0f, sweepDown_ = 0.0f;
    float kickRise_ = 0.0f, kickFall_ = 0.0f, bodyPole_ = 0.0f, hertzToTune_ = 0.0f;
    WhiteNoise noise_{0x9E3779B9u};
};

}
