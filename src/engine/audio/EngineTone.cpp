#include "engine/audio/EngineTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvan::Engine {

namespace {
constexpr float kIdleRpm = 300.0f;      // below this the note would be a rattle, not a tone
constexpr float kGlideSeconds = 0.03f;  // s to close most of a jump in revs or load
constexpr float kRumble = 0.35f;        // the half-order beat of uneven firing
constexpr double kWrap = 4.0 * std::numbers::pi;
}

float EngineTone::FiringFrequency(float rpm) {
    // Two firings per revolution.
    return std::max(rpm, kIdleRpm) / 30.0f;
}

void EngineTone::Reset(float rpm, float load) {
    rpm_ = targetRpm_ = std::isfinite(rpm) ? rpm : kIdleRpm;
    load_ = targetLoad_ = std::isfinite(load) ? std::clamp(load, 0.0f, 1.0f) : 0.0f;
    phase_ = 0.0;
    roar_ = 0.0f;
}

void EngineTone::SetTarget(float rpm, float load) {
    if (std::isfinite(rpm)) targetRpm_ = std::max(rpm, 0.0f);
    if (std::isfinite(load)) targetLoad_ = std::clamp(load, 0.0f, 1.0f);
}

float EngineTone::Next(float sampleRate) {
    if (sampleRate != glideRate_) {
        glideRate_ = sampleRate;
        glide_ = 1.0f - std::exp(-1.0f / (kGlideSeconds * sampleRate));
    }
    const float glide = glide_;
    rpm_ += (targetRpm_ - rpm_) * glide;
    load_ += (targetLoad_ - load_) * glide;

    const double frequency = FiringFrequency(rpm_);
    phase_ += 2.0 * std::numbers::pi * frequency / sampleRate;
    if (phase_ >= kWrap) phase_ -= kWrap;

    // Harmonic k falls as brightness^(k-1): a dull hum at idle, a rasp under full throttle.
    const float brightness = 0.35f + 0.45f * load_;
    float sum = kRumble * static_cast<float>(std::sin(phase_ * 0.5));
    float weight = kRumble;
    // sin(k phase) by the recurrence s(k) = 2 cos(phase) s(k-1) - s(k-2): two calls, not eight.
    const float twoCos = 2.0f * static_cast<float>(std::cos(phase_));
    float previous = 0.0f, current = static_cast<float>(std::sin(phase_));
    float amplitude = 1.0f;
    for (int k = 1; k <= kHarmonics; ++k) {
        sum += amplitude * current;
        weight += amplitude;
        amplitude *= brightness;
        const float next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    const float roarLevel = 0.15f * load_;
    roar_ += (noise_.Next() - roar_) * 0.2f;
    sum += roarLevel * roar_;
    weight += roarLevel;
    return sum / weight;
}

}
