#include "engine/audio/NitroTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvan::Engine {

namespace {
// Time constants, s.
constexpr float kAttack = 0.06f;     // the swell in
constexpr float kRelease = 0.25f;    // the tail
constexpr float kSweepUp = 0.3f;     // the rising whoosh
constexpr float kSweepDown = 0.2f;   // the tail darkens as it fades
constexpr float kKickRise = 0.08f;
constexpr float kKickFall = 0.35f;
// The rush's centre, Hz: dark at the opening, bright while it blows, brighter still in the whoosh.
constexpr float kDarkHertz = 350.0f;
constexpr float kSweepHertz = 2600.0f;
constexpr float kKickHertz = 1800.0f;
constexpr float kBodyHertz = 180.0f;  // the low rush under the hiss
constexpr float kDamping = 0.7f;      // a broad band with a hint of pitch, so the sweep is heard
constexpr float kScale = 1.0f;        // keeps the loudest moments inside -1..1

float Factor(float seconds, float sampleRate) { return 1.0f - std::exp(-1.0f / (seconds * sampleRate)); }
}

void NitroTone::Reset() {
    on_ = false;
    level_ = sweep_ = kick_ = kickDrive_ = 0.0f;
    low_ = band_ = body_ = 0.0f;
}

void NitroTone::SetOn(bool on) {
    if (on && !on_) kickDrive_ = 1.0f;
    on_ = on;
}

void NitroTone::Prepare(float sampleRate) {
    rate_ = sampleRate;
    attack_ = Factor(kAttack, sampleRate);
    release_ = Factor(kRelease, sampleRate);
    sweepUp_ = Factor(kSweepUp, sampleRate);
    sweepDown_ = Factor(kSweepDown, sampleRate);
    kickRise_ = Factor(kKickRise, sampleRate);
    kickFall_ = Factor(kKickFall, sampleRate);
    bodyPole_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * kBodyHertz / sampleRate);
    // The filter's tuning is 2 sin(pi f / rate); below a tenth of the rate 2 pi f / rate is close.
    hertzToTune_ = 2.0f * std::numbers::pi_v<float> / sampleRate;
}

float NitroTone::Next(float sampleRate) {
    if (!(sampleRate > 0.0f)) return 0.0f;
    if (sampleRate != rate_) Prepare(sampleRate);
    if (on_) {
        level_ += (1.0f - level_) * attack_;
        sweep_ += (1.0f - sweep_) * sweepUp_;
    } else {
        level_ -= level_ * release_;
        sweep_ -= sweep_ * sweepDown_;
    }
    kickDrive_ -= kickDrive_ * kickFall_;
    kick_ += (kickDrive_ - kick_) * kickRise_;

    const float hertz = kDarkHertz + kSweepHertz * sweep_ + kKickHertz * kick_;
    const float tune = std::min(hertz * hertzToTune_, 0.9f);
    const float white = noise_.Next();
    // A state-variable filter: its band is the rush; its high part, the hiss on top, opens with the sweep.
    low_ += tune * band_;
    const float high = white - low_ - kDamping * band_;
    band_ += tune * high;
    body_ += (white - body_) * bodyPole_;

    const float amplitude = level_ * (0.7f + 0.5f * kick_);
    const float sample = amplitude * kScale * (0.6f * band_ + 0.2f * sweep_ * sweep_ * high + 0.8f * body_);
    return std::clamp(sample, -1.0f, 1.0f);
}

}
