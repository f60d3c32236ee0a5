// Where sounds are heard from: the listener's placing of a position, the output's equal-power
// pan, and spatial sources in a running application heard from the camera.
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace Korvan::Engine {

namespace {

// One stereo frame with the master gain divided out, so a lone centred voice of the 0.5 clip reads
// 0.5 on both sides.
struct Levels {
    float left, right;
};

// The last frame of a mix long enough for every ramp to settle, before the master bus's headroom.
Levels Settled(AudioOutput& output) {
    // Samples are interleaved left, right, so 2000 frames need 4000 floats. Callers also use this
    // to run out a stopped voice's fade, ignoring the result.
    std::vector<float> stereo(2 * 2000);
    output.Mix(stereo.data(), 2000);
    return {stereo[stereo.size() - 2] / AudioOutput::kMasterGain, stereo.back() / AudioOutput::kMasterGain};
}

}

// Placement is checked in three stages that share one listener: before it has a pose, looking
// along +z, and moved and turned. The order matters, since a pose once set cannot be taken back
// here.
TEST(AudioListener, PansBySideAndFadesGentlyWithDistance) {
    AudioListener listener;
    EXPECT_FLOAT_EQ(listener.Place({50, 0, 0}).pan, 0.0f) << "no pose: centred";
    // Without a pose there is no distance to fade by, so even 500 units away keeps full gain.
    EXPECT_FLOAT_EQ(listener.Place({500, 0, 0}).gain, 1.0f);
    listener.SetPose({0, 0, 0}, glm::quat(1, 0, 0, 0));  // looking along +z, +x to its right
    struct Case {
        glm::vec3 at;
        float pan, gain;
    };
    // Pan is the sideways share of the direction: {3, 0, 4} is 5 units away, so 3 / 5 = 0.6. Very
    // near the listener that share is scaled down, so 0.5 units to the right gives 0.25 rather
    // than 1. At 112 units the gain is 12 / 62, about 0.19, the same ahead and behind. A NaN
    // position falls back to centred at full gain, so it cannot reach the mix.
    const Case cases[] = {
        {{5, 0, 0}, 1.0f, 1.0f},
        {{-5, 0, 0}, -1.0f, 1.0f},
        {{0, 0, 8}, 0.0f, 1.0f},     // ahead
        {{0, 0, -8}, 0.0f, 1.0f},    // behind: the same
        {{3, 0, 4}, 0.6f, 1.0f},
        {{3, 0, -4}, 0.6f, 1.0f},    // mirrored behind: the same side, the same pan
        {{0.5f, 0, 0}, 0.25f, 1.0f}, // at the listener it drifts to the centre
        {{0, 0, 112}, 0.0f, 12.0f / 62.0f},
        {{0, 0, -112}, 0.0f, 12.0f / 62.0f},
        {{NAN, 0, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        const AudioListener::Placement placed = listener.Place(c.at);
        EXPECT_NEAR(placed.pan, c.pan, 1e-5f);
        EXPECT_NEAR(placed.gain, c.gain, 1e-5f);
    }
    EXPECT_GT(listener.Place({0, 0, 40}).gain, listener.Place({0, 0, 80}).gain);

    // Turned to look along +x, its right is -z.
    listener.SetPose({10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The offset from the listener is {0, 0, -5}, all of it to the right. Using the position
    // without subtracting the listener's own would give another pan.
    EXPECT_NEAR(listener.Place({10, 0, -5}).pan, 1.0f, 1e-5f);
    EXPECT_NEAR(listener.Place({20, 0, 0}).pan, 0.0f, 1e-5f);
}

// The clip is a constant 0.5, so a mixed sample shows the voice's gain directly, with no waveform
// to allow for. The tests pull the sound themselves through Mix.
class StereoOutputTest : public ::testing::Test {
protected:
    StereoOutputTest() {
        output.SetEnabled(true);
        output.AddClip("dc", std::vector<float>(4800, 0.5f));
    }
    AudioOutput output;
};

// Equal power means left² + right² stays the same wherever the voice sits. At the centre that is
// 0.25 + 0.25 = 0.5, and hard to one side the whole 0.5 is there, a level of about 0.707.
TEST_F(StereoOutputTest, PanIsEqualPowerWithTheCentreAtTheLevelOfAPlainVoice) {
    const float pans[] = {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f};
    for (float pan : pans) {
        SCOPED_TRACE(testing::Message() << "pan " << pan);
        const AudioOutput::Voice voice = output.Play("dc", 1.0f, true, pan);
        const Levels heard = Settled(output);
        EXPECT_NEAR(heard.left * heard.left + heard.right * heard.right, 2.0f * 0.25f, 1e-5f);
        if (pan > 0.0f) {
            EXPECT_GT(heard.right, heard.left);
        } else if (pan < 0.0f) {
            EXPECT_GT(heard.left, heard.right);
        } else {
            EXPECT_FLOAT_EQ(heard.left, 0.5f);
            EXPECT_FLOAT_EQ(heard.right, 0.5f);
        }
        if (std::abs(pan) == 1.0f) {
            EXPECT_NEAR(std::min(heard.left, heard.right), 0.0f, 1e-6f) << "all on one side";
        }
        output.Stop(voice);
        // Mixes the stopped voice down to silence, or its tail would add to the levels of the next
        // pan.
        Settled(output);
    }
}

TEST_F(StereoOutputTest, APanThatMovesGlidesAndABadOneIsCentred) {
    const AudioOutput::Voice voice = output.Play("dc", 1.0f, true, -1.0f);
    // The voice must have settled hard left first, so that the move below crosses the whole stage.
    Settled(output);
    output.SetPan(voice, 1.0f);
    std::vector<float> stereo(2 * 1000);
    output.Mix(stereo.data(), 1000);
    float step = 0.0f;
    // Neighbours of the same channel are two samples apart, so this finds the largest change from
    // one frame to the next on either side.
    for (std::size_t i = 2; i < stereo.size(); ++i) step = std::max(step, std::abs(stereo[i] - stereo[i - 2]));
    // The clip's 0.5 times the master gain times the largest gain change per frame bounds the
    // step, with a little room for rounding.
    EXPECT_LE(step, 0.5f * AudioOutput::kMasterGain * AudioOutput::kGainStep + 1e-6f) << "a jump across the stage is ramped";
    // The glide must also end: after 1000 frames nothing is left on the left side.
    EXPECT_NEAR(stereo[stereo.size() - 2], 0.0f, 1e-6f);

    output.SetPan(voice, NAN);
    const Levels centred = Settled(output);
    EXPECT_FLOAT_EQ(centred.left, centred.right);
}

// Eighteen voices at full level, nine on each side, add up far beyond one voice, so the limit has
// to hold for each channel by itself.
TEST_F(StereoOutputTest, HardPannedLoudVoicesStayFiniteAndInRange) {
    for (int i = 0; i < 6; ++i) {
        output.Play("dc", 1.0f, true, i % 2 ? 1.0f : -1.0f);
        output.PlayEngine(6000.0f, 1.0f, 1.0f, i % 2 ? 1.0f : -1.0f);
        output.PlayNitro(1.0f, i % 2 ? 1.0f : -1.0f);
    }
    std::vector<float> stereo(2 * 48000);
    output.Mix(stereo.data(), 48000);
    // ASSERT ends the test at the first bad sample instead of reporting up to 96000 of them.
    for (float s : stereo) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= AudioOutput::kLimit + 1e-6f) << s;
}

// These tests go through AudioOutput::Main(), which outlives each test, so the destructor switches
// it off again. The application is a member and so exists before the constructor's body runs and
// until after the destructor's body.
class SpatialSourceTest : public ::testing::Test {
protected:
    SpatialSourceTest() {
        AudioOutput::Main().AddClip("test-dc", std::vector<float>(48000, 0.5f));
        AudioOutput::Main().SetEnabled(true);
    }
    ~SpatialSourceTest() override { AudioOutput::Main().SetEnabled(false); }
    // Makes an object with a looping source on it but does not start it; the caller calls Play.
    AudioSource& Source(glm::vec3 at, bool spatial) {
        SceneObject& object = CreateObject("Source");
        object.GetTransform().SetPosition(at);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.clip = "test-dc";
        source.loop = true;
        source.spatial = spatial;
        return source;
    }
    Application app{ApplicationOptions{.fps = 50}};
};

// One source is moved around a camera at {0, 2, -10}, and a frame is run after each move before
// listening. Each sound is stopped before the next is judged, because all of them share one mix.
TEST_F(SpatialSourceTest, ASpatialSourceIsHeardFromItsSideOfTheCameraAndAPlainOneCentred) {
    SceneObject& eye = CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 2, -10});
    eye.AddComponent<Camera>();
    AudioSource& rival = Source({6, 0, -10}, true);
    rival.Play();
    app.RunFrame();
    const Levels right = Settled(AudioOutput::Main());
    EXPECT_GT(right.right, 2.0f * right.left);

    rival.GetTransform().SetPosition({-6, 0, -10});
    app.RunFrame();
    const Levels left = Settled(AudioOutput::Main());
    // The left level is compared with the earlier right one, so both sides must use the same pan
    // curve and the same fade.
    EXPECT_NEAR(left.left, right.right, 1e-4f) << "the mirror image";
    EXPECT_NEAR(left.right, right.left, 1e-4f);

    // This is 160 units from the camera. At full gain it would read 0.5, so the bounds of 0.05 and
    // 0.25 ask for a clear fade that stops short of silence.
    rival.GetTransform().SetPosition({0, 2, 150});  // far ahead: centred and quieter
    app.RunFrame();
    const Levels far = Settled(AudioOutput::Main());
    EXPECT_FLOAT_EQ(far.left, far.right);
    EXPECT_LT(far.left, 0.25f);
    EXPECT_GT(far.left, 0.05f) << "gently: still heard";
    rival.Stop();
    Settled(AudioOutput::Main());

    // No frame is run before listening: a one-shot is placed as it starts, from the listener's
    // pose of the last frame.
    AudioSource::PlayOneShotAt("test-dc", 1.0f, {-6, 0, -10});  // a crash to the left
    const Levels crash = Settled(AudioOutput::Main());
    EXPECT_GT(crash.left, 2.0f * crash.right);
    AudioOutput::Main().StopAll();
    Settled(AudioOutput::Main());

    // It stands where the first source was heard on the right, so only the spatial flag can
    // account for the equal levels.
    AudioSource& horn = Source({6, 0, -10}, false);
    horn.Play();
    app.RunFrame();
    const Levels plain = Settled(AudioOutput::Main());
    EXPECT_FLOAT_EQ(plain.left, 0.5f);
    EXPECT_FLOAT_EQ(plain.right, 0.5f);
    horn.Stop();

    eye.SetActive(false);  // no camera, no listener: centred
    rival.Play();
    // The frame lets the application notice that the camera is off; until then the listener would
    // still have its old pose.
    app.RunFrame();
    const Levels unplaced = Settled(AudioOutput::Main());
    EXPECT_FLOAT_EQ(unplaced.left, unplaced.right);
}

}
