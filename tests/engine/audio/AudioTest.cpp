/*
 * Checks loudness arithmetic and clip timing without mixing a sample of audio. The mixer tests use
 * a local mixer each, while the source tests run an application whose frames advance playback and
 * whose sources take their gain from the shared main mixer. That mixer and the clip registry
 * outlive a single test, so the fixture clears the clips and a new application puts the volume
 * back.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::Engine {

TEST(AudioMixer, VolumeIsInDecibelsClampedAndMinusEightyIsSilence) {
    AudioMixer mixer;
    Korvan::Testing::LogCapture log;
    struct Case {
        float set;
        float wantLevel;
        float wantGain;
    };
    // Gain is 10^(dB / 20), so -6 dB wants 10^-0.3, about 0.501. The same formula would give
    // 0.0001 at -80 dB, ten times the tolerance below, so those rows hold only if the bottom of
    // the range is cut to true zero.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, std::pow(10.0f, 0.05f)},
        {-6.0f, -6.0f, std::pow(10.0f, -0.3f)},
        {-80.0f, -80.0f, 0.0f},
        {-200.0f, -80.0f, 0.0f},  // clamped to silence
        {50.0f, 20.0f, 10.0f},    // clamped to the top
    };
    const int vehicle = mixer.FindGroup(AudioMixer::kVehicle);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set);
        ASSERT_TRUE(mixer.SetFloat("volume", c.set));
        float level = 123.0f;
        ASSERT_TRUE(mixer.GetFloat("volume", level));
        EXPECT_FLOAT_EQ(level, c.wantLevel);
        EXPECT_NEAR(mixer.Gain(vehicle), c.wantGain, 1e-5f);  // Vehicle sits under Master
    }
    EXPECT_TRUE(log.Errors().empty());

    // Three calls below are refused, yet two errors are expected in all, so one refusal is quiet.
    // The starting value 7 shows that a failed read leaves the caller's variable alone.
    float untouched = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("pitch", 1.0f));
    EXPECT_FALSE(mixer.GetFloat("pitch", untouched));
    EXPECT_FLOAT_EQ(untouched, 7.0f);
    EXPECT_FALSE(mixer.SetFloat("volume", std::nanf("")));
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(AudioMixer, GroupsMultiplyDownTheTreeAndUnknownParentsAreRefused) {
    AudioMixer mixer;
    const int music = mixer.AddGroup("Music");
    const int menu = mixer.AddGroup("MenuMusic", "Music");
    EXPECT_EQ(mixer.AddGroup("Music"), music);  // an existing name is the same group
    ASSERT_TRUE(mixer.ExposeParameter("musicVolume", "Music"));
    // -20 dB is a gain of 0.1. MenuMusic has Music and Master above it, so 0.1 * 0.1 gives 0.01,
    // while the effects group feels Master alone and stays at 0.1.
    mixer.SetFloat("musicVolume", -20.0f);
    mixer.SetFloat("volume", -20.0f);
    EXPECT_NEAR(mixer.Gain(menu), 0.01f, 1e-6f);
    EXPECT_NEAR(mixer.Gain(mixer.FindGroup(AudioMixer::kEffects)), 0.1f, 1e-6f);

    Korvan::Testing::LogCapture log;
    EXPECT_EQ(mixer.AddGroup("Orphan", "Nowhere"), -1);
    EXPECT_FALSE(mixer.ExposeParameter("x", "Nowhere"));
    EXPECT_EQ(log.Errors().size(), 2u);
    mixer.Reset();
    EXPECT_EQ(mixer.FindGroup("Music"), -1);
    float level = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("volume", level));
    EXPECT_FLOAT_EQ(level, 0.0f);
}

class AudioSourceTest : public ::testing::Test {
protected:
    ~AudioSourceTest() override { AudioClips::Clear(); }
    Application app{ApplicationOptions{.fps = 10}};  // 0.1 s frames
};

TEST_F(AudioSourceTest, ClipsPlayOnRealTimeAndEndUnlessTheyLoop) {
    // At 0.1 s a frame, two frames reach 0.2 s and the third would reach 0.3 s, past the 0.25 s
    // clip. The one-shot ends there, and the loop wraps to 0.3 - 0.25 = 0.05 s.
    AudioClips::Register("beep", 0.25f);
    AudioSource& beep = CreateObject("Beep").AddComponent<AudioSource>();
    beep.clip = "beep";
    AudioSource& horn = CreateObject("Horn").AddComponent<AudioSource>();
    horn.clip = "beep";
    horn.loop = true;
    AudioSource& engine = CreateObject("Engine").AddComponent<AudioSource>();
    engine.clip = "unknown";

    Time::SetTimeScale(0.0f);  // a paused game still plays its sounds
    beep.Play();
    horn.Play();
    engine.Play();
    app.RunFrames(2);
    EXPECT_TRUE(beep.IsPlaying());
    EXPECT_NEAR(beep.PlaybackTime(), 0.2f, 1e-5f);
    app.RunFrame();
    EXPECT_FALSE(beep.IsPlaying());
    EXPECT_FLOAT_EQ(beep.AudibleGain(), 0.0f);
    EXPECT_TRUE(horn.IsPlaying());
    EXPECT_NEAR(horn.PlaybackTime(), 0.05f, 1e-5f);
    app.RunFrames(50);
    EXPECT_TRUE(engine.IsPlaying());  // an unknown length plays until stopped

    horn.GetSceneObject().SetActive(false);
    EXPECT_FALSE(horn.IsPlaying());
    engine.Stop();
    EXPECT_FALSE(engine.IsPlaying());

    Korvan::Testing::LogCapture log;
    horn.Play();  // inactive: refused
    EXPECT_FALSE(horn.IsPlaying());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(AudioSourceTest, WhatIsHeardFollowsTheMixerAndANewApplicationResetsIt) {
    AudioSource& horn = CreateObject("Horn").AddComponent<AudioSource>();
    horn.volume = 0.5f;
    horn.Play();
    EXPECT_FLOAT_EQ(horn.AudibleGain(), 0.5f);
    AudioMixer::Main().SetFloat("volume", -80.0f);
    EXPECT_FLOAT_EQ(horn.AudibleGain(), 0.0f);
    horn.outputGroup = "NoSuchGroup";  // falls back to Master
    AudioMixer::Main().SetFloat("volume", 0.0f);
    EXPECT_FLOAT_EQ(horn.AudibleGain(), 0.5f);

    AudioMixer::Main().SetFloat("volume", -30.0f);
    // The first application is still alive here, so the reset comes from constructing the second
    // one, not from tearing down the first.
    Application next;
    float level = 1.0f;
    AudioMixer::Main().GetFloat("volume", level);
    EXPECT_FLOAT_EQ(level, 0.0f);
}

}
