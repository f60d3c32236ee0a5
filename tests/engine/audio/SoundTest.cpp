/*
 * Checks the sound path by its samples: generated clips and engine tones are examined directly,
 * then voices are mixed by hand and their levels compared with sums worked out beforehand. Fades
 * and the limiter move on as frames are mixed, so tests change a voice, mix past the change and
 * then look. Tests of sources on the main output also run an application frame, which carries
 * source and mixer changes to the voices. The last test opens a device on a dummy driver and
 * follows how it switches the output on and off.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineTone.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace Korvan::Engine {

namespace {

// What the voices sum to before the master bus's headroom (the limiter stays out of these levels).
std::vector<float> MixFrames(AudioOutput& output, int frames) {
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    output.Mix(stereo.data(), frames);
    // Undoing the master gain lets tests compare with clip level times voice gain. That holds
    // while the limiter is idle; at the limit the raw mix has to be read instead.
    for (float& sample : stereo) sample /= AudioOutput::kMasterGain;
    return stereo;
}

// The largest change between neighbouring frames of the left channel.
float LargestStep(const std::vector<float>& stereo) {
    // The stride of 2 stays on the left channel of interleaved frames. Steps inside one buffer are
    // seen, but not one between two calls, so the first sample of a buffer needs its own check.
    float step = 0.0f;
    for (std::size_t i = 2; i < stereo.size(); i += 2) step = std::max(step, std::abs(stereo[i] - stereo[i - 2]));
    return step;
}

// Zero counts as positive, so the samples -1, 0, 1 make one crossing and not two.
int ZeroCrossings(const std::vector<float>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return crossings;
}

std::vector<float> Tone(float rpm, float load, int samples) {
    EngineTone tone;
    tone.Reset(rpm, load);
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (float& s : out) s = tone.Next(AudioOutput::kSampleRate);
    return out;
}

}

TEST(ClipSynth, EveryClipIsRepeatableBoundedAudibleAndEndsWithoutAClick) {
    struct Case {
        const char* name;
        std::function<std::vector<float>()> make;
        bool loops;
    };
    const Case cases[] = {
        {"horn", ClipSynth::Horn, true},
        {"tyres", ClipSynth::Tyres, true},
        {"beep", [] { return ClipSynth::Beep(880.0f, 0.18f); }, false},
        {"crash", ClipSynth::Crash, false},
        {"explosion", ClipSynth::Explosion, false},
        {"click", ClipSynth::Click, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> clip = c.make();
        ASSERT_GT(clip.size(), 100u);
        EXPECT_EQ(clip, c.make()) << "the same clip every time";
        float peak = 0.0f;
        for (float s : clip) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        if (c.loops) {
            // A loop need not begin or end in silence. Its jump from last to first sample must be
            // no larger than the biggest step inside the clip, so the seam does not stand out.
            float inner = 0.0f;
            for (std::size_t i = 1; i < clip.size(); ++i) inner = std::max(inner, std::abs(clip[i] - clip[i - 1]));
            EXPECT_LE(std::abs(clip.back() - clip.front()), inner) << "the loop joins its end to its start";
        } else {
            EXPECT_LT(std::abs(clip.front()), 0.01f);
            EXPECT_LT(std::abs(clip.back()), 0.01f);
        }
    }
}

// A run without a device knows how long every clip lasts, so that one-shots end on time, but
// makes none of them; the first enable makes them, at the lengths already known.
TEST(ClipSynth, SilentOutputKnowsTheLengthsAndMakesTheClipsOnlyOnceEnabled) {
    // Lengths live in a registry shared by the process; clearing it first makes sure the ones
    // found below come from this load.
    AudioClips::Clear();
    AudioOutput output;
    ClipSynth::LoadInto(output);
    for (const char* name : ClipSynth::kAll) {
        EXPECT_FALSE(output.HasClip(name)) << name;
        EXPECT_GT(AudioClips::Length(name), 0.0f) << name;
    }
    output.SetEnabled(true);
    for (const char* name : ClipSynth::kAll) {
        ASSERT_TRUE(output.HasClip(name)) << name;
        EXPECT_EQ(AudioClips::Length(name), output.ClipSeconds(name)) << name;
    }
    // Enabled already: a second load makes nothing twice and keeps the lengths.
    ClipSynth::LoadInto(output);
    output.SetEnabled(false);
    output.SetEnabled(true);
    for (const char* name : ClipSynth::kAll) EXPECT_EQ(AudioClips::Length(name), output.ClipSeconds(name)) << name;
}

// The clips are made off the game thread; a sound asked for before they are done waits for
// them rather than playing silent, and gets the very samples a load on the game thread makes.
TEST(ClipSynth, ASoundAskedForAtOnceWaitsForTheClipsBeingMade) {
    // One output gets its clips through the load under way, the other a ready-made explosion. Both
    // then run the same fade and mix, so the buffers can be compared for exact equality; a late or
    // missing clip would leave zeros or a shift in the first.
    AudioOutput made, reference;
    made.SetEnabled(true);
    ClipSynth::LoadInto(made);
    reference.SetEnabled(true);
    reference.AddClip("explosion", ClipSynth::Explosion());
    std::vector<float> heard(2 * 4096), wanted(2 * 4096);
    made.Play(ClipSynth::kExplosion, 1.0f, false);
    reference.Play("explosion", 1.0f, false);
    made.Mix(heard.data(), 4096);
    reference.Mix(wanted.data(), 4096);
    EXPECT_EQ(heard, wanted);
}

TEST(EngineTone, PitchFollowsRevsAndStaysBounded) {
    constexpr int kSamples = AudioOutput::kSampleRate / 2;
    // At no load there is no roar, so the waveform keeps its shape and only its period changes.
    const std::vector<float> idle = Tone(1000.0f, 0.0f, kSamples);
    const std::vector<float> revving = Tone(4000.0f, 0.0f, kSamples);
    EXPECT_EQ(Tone(1000.0f, 1.0f, kSamples), Tone(1000.0f, 1.0f, kSamples));
    for (const auto* samples : {&idle, &revving}) {
        for (float s : *samples) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f);
    }
    // The waveform has the same shape at both speeds, so the crossings in one cycle cancel out and
    // 4000 / 1000 leaves 4. Roar would add crossings of its own, which is why both tones are made
    // at no load.
    const double ratio = static_cast<double>(ZeroCrossings(revving)) / ZeroCrossings(idle);
    EXPECT_NEAR(ratio, 4.0, 0.4) << "four times the revs, four times the pitch";
    EXPECT_LT(EngineTone::FiringFrequency(2000.0f), EngineTone::FiringFrequency(2100.0f));

    // Bad input leaves a sound, never a NaN.
    EngineTone tone;
    tone.Reset(NAN, INFINITY);
    tone.SetTarget(NAN, -3.0f);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(std::isfinite(tone.Next(AudioOutput::kSampleRate)));
}

TEST(EngineTone, ThrottleBrightensTheTimbre) {
    // Brightness as the share of the signal in its sample-to-sample changes.
    const auto brightness = [](const std::vector<float>& s) {
        // Dividing by the energy takes loudness out: doubling each sample multiplies both sums by
        // four and leaves the ratio, so a louder tone alone does not pass as a brighter one.
        double energy = 0.0, change = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            energy += s[i] * s[i];
            change += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        }
        return change / energy;
    };
    EXPECT_GT(brightness(Tone(3000.0f, 1.0f, 24000)), 1.5 * brightness(Tone(3000.0f, 0.0f, 24000)));
}

class AudioOutputTest : public ::testing::Test {
protected:
    // A constant clip has no movement of its own, so a change in the mix comes from a gain and the
    // level reads straight off: gain 0.2 on 0.5 gives 0.1. The 100-sample clip is there to run out
    // quickly.
    AudioOutputTest() {
        output.SetEnabled(true);
        output.AddClip("dc", std::vector<float>(4800, 0.5f));
        output.AddClip("short", std::vector<float>(100, 0.5f));
    }
    AudioOutput output;
};

TEST_F(AudioOutputTest, StartsAndStopsFadeWithoutAStep) {
    const AudioOutput::Voice voice = output.Play("dc", 1.0f, true);
    ASSERT_NE(voice, AudioOutput::kNoVoice);
    const std::vector<float> start = MixFrames(output, 1000);
    EXPECT_FLOAT_EQ(start.back(), 0.5f);
    EXPECT_LE(LargestStep(start), 0.5f * AudioOutput::kGainStep + 1e-6f);
    // LargestStep compares frames with each other, so the jump from silence into the first one is
    // checked here. The gain may move by kGainStep a frame, and the clip's 0.5 halves that in the
    // output.
    EXPECT_LE(std::abs(start[0]), 0.5f * AudioOutput::kGainStep + 1e-6f);

    output.SetGain(voice, 0.2f);
    const std::vector<float> lower = MixFrames(output, 1000);
    EXPECT_NEAR(lower.back(), 0.1f, 1e-6f);
    EXPECT_LE(LargestStep(lower), 0.5f * AudioOutput::kGainStep + 1e-6f);

    output.Stop(voice);
    EXPECT_TRUE(output.IsSounding(voice)) << "it fades out first";
    const std::vector<float> stop = MixFrames(output, 1000);
    EXPECT_LE(LargestStep(stop), 0.5f * AudioOutput::kGainStep + 1e-6f);
    EXPECT_FLOAT_EQ(stop.back(), 0.0f);
    EXPECT_FALSE(output.IsSounding(voice));
    EXPECT_EQ(output.SoundingVoices(), 0);
    output.SetGain(voice, 1.0f);  // an ended voice is left alone
    EXPECT_FLOAT_EQ(MixFrames(output, 10).back(), 0.0f);
}

TEST_F(AudioOutputTest, OneShotsEndLoopsRepeatAndVoicesAddUp) {
    const AudioOutput::Voice shot = output.Play("short", 1.0f, false);
    const AudioOutput::Voice loop = output.Play("short", 1.0f, true);
    MixFrames(output, 150);
    EXPECT_FALSE(output.IsSounding(shot));
    EXPECT_TRUE(output.IsSounding(loop));
    output.Stop(loop);
    MixFrames(output, 1000);

    output.Play("dc", 0.5f, true);
    output.Play("dc", 0.25f, true);
    // 0.5 * 0.5 + 0.25 * 0.5 = 0.375. The loop above was stopped and mixed out first, as it would
    // add to this sum.
    EXPECT_NEAR(MixFrames(output, 1000).back(), 0.375f, 1e-6f);
    for (int i = 0; i < 4; ++i) output.Play("dc", 1.0f, true);  // 2.375 times the clip, 1.19 after the headroom
    // Mixed directly, since kLimit applies to the output after the master gain and MixFrames would
    // divide that gain away.
    std::vector<float> loud(2 * 4800);
    output.Mix(loud.data(), 4800);
    float peak = 0.0f;
    for (float sample : loud) peak = std::max(peak, std::abs(sample));
    EXPECT_NEAR(peak, AudioOutput::kLimit, 1e-6f) << "the limiter holds the sum at its limit";
    EXPECT_NEAR(loud.back(), AudioOutput::kLimit, 1e-6f);

    // Once the pile-up ends, the gain comes back: a quiet voice is heard at its level again.
    output.StopAll();
    MixFrames(output, 1000);
    output.Play("dc", 0.25f, true);
    // The long mix gives the limiter time to let go. 0.25 * 0.5 = 0.125 is then expected, with a
    // wider tolerance than the sum above to leave room for a gain still creeping back.
    MixFrames(output, 48000);
    EXPECT_NEAR(MixFrames(output, 10).back(), 0.125f, 1e-3f);  // the clip is at 0.5
}

TEST_F(AudioOutputTest, RefusesWhatItCannotPlay) {
    EXPECT_EQ(output.Play("nothing", 1.0f, false), AudioOutput::kNoVoice);
    // The empty clip is refused and the old one under that name stays, as the loop below can still
    // play it.
    EXPECT_FALSE(output.AddClip("dc", {}));
    for (int i = 0; i < AudioOutput::kVoices; ++i) ASSERT_NE(output.Play("dc", 0.01f, true), AudioOutput::kNoVoice);
    EXPECT_EQ(output.Play("dc", 0.01f, true), AudioOutput::kNoVoice) << "every voice is busy";
    output.SetEnabled(false);
    EXPECT_EQ(output.SoundingVoices(), 0);
    EXPECT_EQ(output.Play("dc", 1.0f, true), AudioOutput::kNoVoice) << "no device, no sound";
    output.SetEnabled(true);
    const AudioOutput::Voice voice = output.Play("dc", NAN, true);
    EXPECT_FLOAT_EQ(MixFrames(output, 500).back(), 0.0f) << "a gain that is not a number is silence";
    output.Stop(voice);
}

class MainOutputTest : public ::testing::Test {
protected:
    MainOutputTest() {
        AudioOutput::Main().AddClip("test-dc", std::vector<float>(48000, 0.5f));
        AudioOutput::Main().SetEnabled(true);
    }
    // A destructor's body runs before its members are destroyed, so the output is off by the time
    // the application is torn down.
    ~MainOutputTest() override { AudioOutput::Main().SetEnabled(false); }
    Application app{ApplicationOptions{.fps = 50}};
};

TEST_F(MainOutputTest, SourcesSoundAtTheirVolumeTimesTheirGroups) {
    AudioMixer& mixer = AudioMixer::Main();
    ASSERT_TRUE(mixer.ExposeParameter("vehicle", AudioMixer::kVehicle));
    ASSERT_TRUE(mixer.SetFloat("vehicle", -6.0f));
    ASSERT_TRUE(mixer.SetFloat(AudioMixer::kVolume, 1.0f));
    AudioSource& source = CreateObject("Engine").AddComponent<AudioSource>();
    source.clip = "test-dc";
    source.loop = true;
    source.volume = 0.5f;
    source.outputGroup = AudioMixer::kVehicle;
    source.Play();
    app.RunFrame();
    // Decibels add where gains multiply: 1 dB on Master and -6 dB on the group make -5 dB, a gain
    // of about 0.562. With the clip at 0.5 and the source at 0.5 that is about 0.141.
    const float want = 0.5f * 0.5f * std::pow(10.0f, -5.0f / 20.0f);
    EXPECT_NEAR(MixFrames(AudioOutput::Main(), 1000).back(), want, 1e-5f);

    // The sound switch: Master to -80 dB silences everything, smoothly.
    mixer.SetFloat(AudioMixer::kVolume, AudioMixer::kSilence);
    app.RunFrame();
    const std::vector<float> off = MixFrames(AudioOutput::Main(), 1000);
    EXPECT_FLOAT_EQ(off.back(), 0.0f);
    EXPECT_LE(LargestStep(off), 0.5f * AudioOutput::kGainStep + 1e-6f);

    // No second Play is called: the silenced source is still playing and is heard again once the
    // volume is back.
    mixer.SetFloat(AudioMixer::kVolume, 0.0f);
    app.RunFrame();
    EXPECT_GT(MixFrames(AudioOutput::Main(), 1000).back(), 0.0f);
    source.GetSceneObject().SetActive(false);
    MixFrames(AudioOutput::Main(), 1000);
    EXPECT_EQ(AudioOutput::Main().SoundingVoices(), 0) << "a deactivated source lets its voice go";
}

TEST_F(MainOutputTest, ButtonsClickUnlessSilencedOrTheSoundIsOff) {
    AudioOutput& output = AudioOutput::Main();
    Button& button = CreateObject("Buy").AddComponent<Button>();
    button.OnPointerClick();
    EXPECT_EQ(output.SoundingVoices(), 1);
    // Nothing is mixed in this test, so the first click's voice stays counted and an unchanged 1
    // means that no new voice was started.
    AudioMixer::Main().SetFloat(AudioMixer::kVolume, AudioMixer::kSilence);
    button.OnPointerClick();
    EXPECT_EQ(output.SoundingVoices(), 1) << "with the sound off a click starts no voice";
    AudioMixer::Main().SetFloat(AudioMixer::kVolume, 0.0f);
    button.clickClip.clear();
    button.OnPointerClick();
    EXPECT_EQ(output.SoundingVoices(), 1);
    // A new button clicks by default, as the first click shows, so an empty name in the copy must
    // have come from the original.
    const std::unique_ptr<Behaviour> copy = button.Clone();
    EXPECT_EQ(static_cast<const Button&>(*copy).clickClip, "") << "a copied button keeps its sound";
}

TEST(AudioDevice, OpensWithTheDummyDriverAndFeedsTheOutput) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared outside the block so that it outlives the device that draws from it and can be
    // asked about its state afterwards.
    AudioOutput output;
    std::string error;
    {
        std::unique_ptr<AudioDevice> device = AudioDevice::Open(output, error);
        if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here: " << error;
        EXPECT_EQ(device->DriverName(), "dummy");
        EXPECT_EQ(device->SampleRate(), AudioOutput::kSampleRate);
        EXPECT_EQ(device->Channels(), 2);
        EXPECT_TRUE(output.Enabled());
    }
    EXPECT_FALSE(output.Enabled()) << "a closed device leaves the output silent";
}

}
