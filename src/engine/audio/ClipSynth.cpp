#include "engine/audio/ClipSynth.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/WhiteNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Korvan::Engine {

namespace {

constexpr float kRate = static_cast<float>(AudioOutput::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.9f;

// s; each clip's length is known without making it.
constexpr float kHornSeconds = 0.5f;
constexpr float kTyresSeconds = 1.05f;  // before its end cross-fades into its start
constexpr float kTyresFadeSeconds = 0.05f;
constexpr float kBeepSeconds = 0.18f;
constexpr float kBeepGoSeconds = 0.45f;
constexpr float kCrashSeconds = 0.9f;
constexpr float kExplosionSeconds = 2.2f;
constexpr float kClickSeconds = 0.03f;
constexpr float kShortestBeep = 0.01f;

std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

std::vector<float> Silence(float seconds) { return std::vector<float>(Samples(seconds), 0.0f); }

void AddClips(AudioOutput& output) {
    if (output.HasClip(ClipSynth::kHorn)) return;
    output.AddClip(ClipSynth::kHorn, ClipSynth::Horn());
    output.AddClip(ClipSynth::kTyres, ClipSynth::Tyres());
    output.AddClip(ClipSynth::kBeep, ClipSynth::Beep(880.0f, kBeepSeconds));
    output.AddClip(ClipSynth::kBeepGo, ClipSynth::Beep(1320.0f, kBeepGoSeconds));
    output.AddClip(ClipSynth::kCrash, ClipSynth::Crash());
    output.AddClip(ClipSynth::kExplosion, ClipSynth::Explosion());
    output.AddClip(ClipSynth::kClick, ClipSynth::Click());
}

// Scales to kPeak; a clip of silence stays silent.
void Normalise(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f) return;
    for (float& s : samples) s *= kPeak / peak;
}

// A one-shot's attack and its last milliseconds, so its edges never click.
void Edges(std::vector<float>& samples, float attackSeconds) {
    const std::size_t attack = std::min(samples.size(), static_cast<std::size_t>(attackSeconds * kRate) + 1);
    for (std::size_t i = 0; i < attack; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(attack);
    const std::size_t tail = std::min(samples.size(), static_cast<std::size_t>(0.005f * kRate));
    for (std::size_t i = 0; i < tail; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
}

// One-pole low-pass coefficient for a cutoff in Hz.
float LowPass(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / kRate); }

}

std::vector<float> ClipSynth::Horn() {
    // Two reeds a major third apart, 0.5 s so both notes end on a whole period and the loop is
    // seamless. Soft-clipped saws give the brassy edge of a car horn.
    std::vector<float> out = Silence(kHornSeconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float low = std::fmod(t * 400.0f, 1.0f) * 2.0f - 1.0f;
        const float high = std::fmod(t * 500.0f, 1.0f) * 2.0f - 1.0f;
        out[i] = std::tanh(1.8f * (low + high));
    }
    // The saws' wrap is a step: soften it with two low-pass stages, each run once round the loop
    // to settle before the lap it writes, so the end flows into the start.
    const float k = LowPass(3500.0f);
    for (int stage = 0; stage < 2; ++stage) {
        const std::vector<float> in = out;
        float state = 0.0f;
        for (int lap = 0; lap < 2; ++lap) {
            for (std::size_t i = 0; i < in.size(); ++i) {
                state += (in[i] - state) * k;
                if (lap == 1) out[i] = state;
            }
        }
    }
    Normalise(out);
    return out;
}

std::vector<float> ClipSynth::Tyres() {
    // Band-passed noise: the hiss of rubber on asphalt. The last 50 ms cross-fade into the start.
    std::vector<float> noise = Silence(kTyresSeconds);
    WhiteNoise white(0xA5A5A5u);
    float low = 0.0f, lower = 0.0f;
    const float kLow = LowPass(1800.0f), kLower = LowPass(250.0f);
    for (float& s : noise) {
        const float n = white.Next();
        low += (n - low) * kLow;
        lower += (n - lower) * kLower;
        s = low - lower;
    }
    const std::size_t fade = Samples(kTyresFadeSeconds);
    std::vector<float> out(noise.begin(), noise.end() - static_cast<std::ptrdiff_t>(fade));
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = out[i] * w + noise[out.size() + i] * (1.0f - w);
    }
    Normalise(out);
    return out;
}

std::vector<float> ClipSynth::Beep(float frequency, float seconds) {
    std::vector<float> out = Silence(std::max(seconds, kShortestBeep));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float decay = std::exp(-3.0f * t / seconds);
        out[i] = decay * (std::sin(kTwoPi * frequency * t) + 0.25f * std::sin(kTwoPi * 2.0f * frequency * t));
    }
    Edges(out, 0.004f);
    Normalise(out);
    return out;
}

std::vector<float> ClipSynth::Crash() {
    // A thump, a burst of crunch and the ring of bent panels, all dying within a second.
    std::vector<float> out = Silence(kCrashSeconds);
    WhiteNoise white(0xC0FFEEu);
    float crunch = 0.0f;
    const float kCrunch = LowPass(2500.0f);
    const float partials[] = {743.0f, 1187.0f, 1931.0f, 2713.0f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        crunch += (white.Next() - crunch) * kCrunch;
        float ring = 0.0f;
        for (float f : partials) ring += std::sin(kTwoPi * f * t) * std::exp(-t * f / 250.0f);
        const float thump = std::sin(kTwoPi * (55.0f + 40.0f * std::exp(-t * 20.0f)) * t) * std::exp(-t * 9.0f);
        out[i] = 1.2f * thump + crunch * 2.5f * std::exp(-t * 7.0f) + 0.12f * ring;
    }
    Edges(out, 0.002f);
    Normalise(out);
    return out;
}

std::vector<float> ClipSynth::Explosion() {
    // A falling boom under noise whose brightness dies away: the roar of a fireball.
    std::vector<float> out = Silence(kExplosionSeconds);
    WhiteNoise white(0xB00Bu);
    float roar = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        roar += (white.Next() - roar) * LowPass(200.0f + 3500.0f * std::exp(-t * 3.0f));
        phase += kTwoPi * (30.0f + 60.0f * std::exp(-t * 6.0f)) / kRate;
        const float boom = std::sin(phase) * std::exp(-t * 2.5f);
        out[i] = boom + 3.0f * roar * std::exp(-t * 1.8f);
    }
    Edges(out, 0.003f);
    Normalise(out);
    return out;
}

std::vector<float> ClipSynth::Click() {
    std::vector<float> out = Silence(kClickSeconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] = std::sin(kTwoPi * 2200.0f * t) * std::exp(-t * 180.0f);
    }
    Edges(out, 0.0005f);
    Normalise(out);
    return out;
}

void ClipSynth::LoadInto(AudioOutput& output) {
    // Lengths again every time: a test may have cleared them.
    const std::pair<const char*, std::size_t> lengths[] = {
        {kHorn, Samples(kHornSeconds)},
        {kTyres, Samples(kTyresSeconds) - Samples(kTyresFadeSeconds)},
        {kBeep, Samples(std::max(kBeepSeconds, kShortestBeep))},
        {kBeepGo, Samples(std::max(kBeepGoSeconds, kShortestBeep))},
        {kCrash, Samples(kCrashSeconds)},
        {kExplosion, Samples(kExplosionSeconds)},
        {kClick, Samples(kClickSeconds)},
    };
    for (const auto& [name, samples] : lengths) {
        AudioClips::Register(name, static_cast<float>(samples) / AudioOutput::kSampleRate);
    }
    output.LoadClipsWhenEnabled(AddClips);
}

}
