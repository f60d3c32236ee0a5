// The nitro rush on its own and as a voice of the output.
#include "engine/audio/AudioOutput.h"
#include "engine/audio/NitroTone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvan::Engine {

namespace {

constexpr float kRate = static_cast<float>(AudioOutput::kSampleRate);
constexpr int kMs = AudioOutput::kSampleRate / 1000;

struct Window {
    float rms = 0.0f;
    float brightness = 0.0f;  // the share of the signal in its sample-to-sample changes
    float largestStep = 0.0f;
};

Window Measure(const std::vector<float>& s, int from, int to) {
    double energy = 0.0, change = 0.0;
    Window w;
    for (int i = std::max(from, 1); i < to; ++i) {
        energy += s[i] * s[i];
        change += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        w.largestStep = std::max(w.largestStep, std::abs(s[i] - s[i - 1]));
    }
    w.rms = static_cast<float>(std::sqrt(energy / (to - from)));
    w.brightness = energy > 0.0 ? static_cast<float>(change / energy) : 0.0f;
    return w;
}

// Samples of a tone switched at the given sample counts: on at the first, off at the second...
std::vector<float> Switched(NitroTone& tone, std::initializer_list<int> switches, int length) {
    std::vector<float> out;
    bool on = false;
    auto next = switches.begin();
    for (int i = 0; i < length; ++i) {
        if (next != switches.end() && *next == i) {
            on = !on;
            tone.SetOn(on);
            ++next;
        }
        out.push_back(tone.Next(kRate));
    }
    return out;
}

}

TEST(NitroTone, SwellsInWithARisingWhooshAndSinksAwayWithoutAClick) {
    NitroTone tone;
    tone.Reset();
    EXPECT_TRUE(tone.Finished());
    const int off = 500 * kMs, again = 600 * kMs, last = 1000 * kMs;
    const std::vector<float> s = Switched(tone, {0, off, again, last}, 1600 * kMs);
    for (float x : s) ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f);

    const Window opening = Measure(s, 0, 40 * kMs);
    const Window blowing = Measure(s, 350 * kMs, 500 * kMs);
    EXPECT_GT(blowing.rms, 0.1f) << "present while on";
    EXPECT_LT(opening.rms, 0.5f * blowing.rms) << "it swells in";
    EXPECT_GT(blowing.brightness, 2.0f * opening.brightness) << "the whoosh rises from dark to bright";

    // A click is a step the rush itself never makes: none at the opening, the closing or a
    // reopening in the tail.
    EXPECT_LT(Measure(s, 0, 5 * kMs).largestStep, 0.01f);
    const float steady = Measure(s, 100 * kMs, off).largestStep;
    EXPECT_LE(Measure(s, off, off + 10 * kMs).largestStep, steady);
    EXPECT_LE(Measure(s, again, again + 10 * kMs).largestStep, steady);
    EXPECT_LE(Measure(s, last, last + 10 * kMs).largestStep, steady);

    // The tail: falling and darkening, no stretch of it louder than the one before by much.
    constexpr int kStretch = 10 * kMs;
    for (int at = last; at + 2 * kStretch < static_cast<int>(s.size()); at += kStretch) {
        ASSERT_LE(Measure(s, at + kStretch, at + 2 * kStretch).rms, 1.5f * Measure(s, at, at + kStretch).rms + 1e-4f)
            << (at - last) / kMs << " ms into the tail";
    }
    const Window tail = Measure(s, last + 300 * kMs, last + 400 * kMs);
    EXPECT_LT(tail.rms, 0.3f * blowing.rms);
    EXPECT_GT(tail.rms, 0.0f) << "soft: still heard after 0.3 s";
    EXPECT_LT(tail.brightness, blowing.brightness);
    EXPECT_FALSE(tone.Finished());
    for (int i = 0; i < 3 * AudioOutput::kSampleRate && !tone.Finished(); ++i) tone.Next(kRate);
    EXPECT_TRUE(tone.Finished()) << "the tail ends within seconds";

    NitroTone other;
    other.Reset();
    EXPECT_EQ(Switched(other, {0, off, again, last}, 1600 * kMs), s) << "the same every time";
}

TEST(NitroVoice, IsSilentUntilPlayedAndFreesItselfAfterItsTail) {
    AudioOutput output;
    output.SetEnabled(true);
    std::vector<float> stereo(2 * 4800);
    const AudioOutput::Voice voice = output.PlayNitro(0.8f);
    output.Mix(stereo.data(), 4800);
    EXPECT_GT(std::abs(stereo[stereo.size() - 2]) + std::abs(stereo[stereo.size() - 4]), 0.0f);
    for (std::size_t i = 0; i < 20; i += 2) EXPECT_LT(std::abs(stereo[i]), 1e-4f) << "it fades in";

    output.SetNitro(voice, false);
    for (int i = 0; i < 40 && output.IsSounding(voice); ++i) output.Mix(stereo.data(), 4800);
    EXPECT_FALSE(output.IsSounding(voice)) << "the tail ended and let the voice go";
    EXPECT_EQ(output.SoundingVoices(), 0);
    output.SetNitro(voice, true);  // an ended voice stays ended
    output.Mix(stereo.data(), 4800);
    EXPECT_EQ(*std::max_element(stereo.begin(), stereo.end()), 0.0f);

    const AudioOutput::Voice engine = output.PlayEngine(2000.0f, 0.5f, 1.0f);
    output.SetNitro(engine, false);  // not a rush: ignored
    output.Mix(stereo.data(), 4800);
    EXPECT_TRUE(output.IsSounding(engine));
}

}
