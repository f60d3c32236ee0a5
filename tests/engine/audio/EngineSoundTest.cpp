// The car sounds on a built car in a headless scene, with the main output enabled as a device
// would leave it; the tests mix by hand.
#include "engine/scene/ScenePrelude.h"

#include "../vehicle/VehicleTestTrack.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/ImpactSound.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Collision.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"

#include <cmath>
#include <vector>

namespace Korvan::Engine::Testing {

namespace {

// Root mean square over both channels of the next stretch of output. Mixing moves the voices on,
// so calls whose result is dropped serve to run past a fade before the level that counts is taken.
// frames must be above zero, since the sum is divided by the sample count.
float Rms(AudioOutput& output, int frames) {
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    output.Mix(stereo.data(), frames);
    double sum = 0.0;
    for (float s : stereo) sum += s * s;
    return static_cast<float>(std::sqrt(sum / stereo.size()));
}

}

// Builds a car template with both sound components for each test and puts a road in the scene.
// Frames set what the voices should do and mixing by hand carries it out, so a test that expects a
// fade or an ending runs a frame first and then mixes.
class CarSoundTest : public SceneTest {
protected:
    CarSoundTest() {
        AudioOutput::Main().SetEnabled(true);
        carTemplate = &Templates::Create("CarCompact");
        CarBuilder::Build(*carTemplate, ShippedTunings().Get("CarCompact"), 9);
        carTemplate->AddComponent<EngineSound>();
        carTemplate->AddComponent<ImpactSound>();
        Load(1, [](Scene&) {
            SceneObject& road = CreateObject("Road");
            road.SetLayer(8);
            road.AddComponent<BoxCollider>(glm::vec3(0, -0.5f, 3900), glm::vec3(40, 1, 8000));
        });
    }
    // The main output is shared by the whole process, so it is switched off again to leave no
    // voice behind for the next test.
    ~CarSoundTest() override { AudioOutput::Main().SetEnabled(false); }
    CarController& Spawn() {
        return *Instantiate(*carTemplate, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0)).GetComponent<CarController>();
    }
    SceneObject* carTemplate = nullptr;
};

TEST_F(CarSoundTest, TheEngineSoundsWhileItRunsAndTheRivalsIsAFifthAsLoud) {
    AudioOutput& output = AudioOutput::Main();
    CarController& car = Spawn();
    app.RunFrames(20);
    EXPECT_EQ(output.SoundingVoices(), 0) << "an engine that is off is silent";

    car.StartEngine();
    app.RunFrame();
    EXPECT_EQ(output.SoundingVoices(), 1) << "standing still: the engine, no tyres";
    Rms(output, 2000);  // past the fade-in
    const float loud = Rms(output, 9600);
    EXPECT_GT(loud, 0.01f);

    // Idle and maximum volume are both cut to a fifth, so the level drops by the same factor
    // wherever the engine stands between them. The frame hands the new volumes over and the 2000
    // dropped frames let the gain settle.
    car.SetIdleEngineVolume(car.IdleEngineVolume() / 5.0f);
    car.SetMaxEngineVolume(car.MaxEngineVolume() / 5.0f);
    app.RunFrame();
    Rms(output, 2000);
    EXPECT_NEAR(Rms(output, 9600) / loud, 0.2f, 0.03f);

    car.StopEngine();
    app.RunFrame();
    Rms(output, 2000);
    EXPECT_EQ(output.SoundingVoices(), 0) << "the note fades out and lets its voice go";
}

TEST_F(CarSoundTest, AGearChangeLiftsTheNoteAndTyresHissWithSpeed) {
    AudioOutput& output = AudioOutput::Main();
    CarController& car = Spawn();
    const EngineSound& sound = *car.GetSceneObject().GetComponent<EngineSound>();
    car.StartEngine();
    car.SetCanControl(true);
    car.InputRecord().throttle = 1.0f;
    bool sawChange = false;
    // 50 frames a second for at most 15 s. Frames 0 to 5 are exempt from the full-load check, and
    // a frame that is changing gear or cutting gas must report zero load even though the throttle
    // is held at 1.
    for (int frame = 0; frame < 50 * 15 && !sawChange; ++frame) {
        app.RunFrame();
        output.Mix(std::vector<float>(512).data(), 256);
        if (car.IsChangingGear() || car.IsCuttingGas()) {
            sawChange = true;
            EXPECT_FLOAT_EQ(sound.EngineLoad(), 0.0f);
        } else if (frame > 5) {
            EXPECT_FLOAT_EQ(sound.EngineLoad(), 1.0f) << "frame " << frame;
        }
    }
    EXPECT_TRUE(sawChange) << "full throttle changes up within 15 s";
    EXPECT_EQ(output.SoundingVoices(), 2) << "moving: the engine and the tyres";
    // Thrown into the air at speed, the tyres fall silent.
    RigidBody& body = *car.GetSceneObject().GetComponent<RigidBody>();
    body.SetPosition(body.GetTransform().Position() + glm::vec3(0, 30, 0));
    body.SetVelocity(glm::vec3(0, 0, 30));
    app.RunFrames(2);
    std::vector<float> scratch(2 * 2000);
    output.Mix(scratch.data(), 2000);
    EXPECT_EQ(output.SoundingVoices(), 1) << "only the engine";

    struct Case {
        float speed, brake, handbrake, steering;
        float low, high;
    };
    // Each row gives a band, not an exact level, so the curve can be tuned inside it. Braking at
    // speed 2 must be silent while braking at 100 is near full, and -50 must hiss despite its
    // sign. The NAN row needs a real 0, as a NaN result would fail both comparisons.
    const Case cases[] = {
        {0, 1, 1, 1, 0.0f, 0.0f},        // standing: nothing
        {2, 1, 0, 0, 0.0f, 0.0f},        // settling on the springs
        {100, 0, 0, 0, 0.05f, 0.15f},    // rolling
        {100, 1, 0, 0, 0.85f, 1.0f},     // braking hard
        {100, 0, 0, 1, 0.3f, 0.5f},      // turning, not yet fast
        {-50, 0, 1, 0, 0.65f, 0.75f},    // handbrake in reverse
        {NAN, 1, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float level = EngineSound::TyreLevel(c.speed, c.brake, c.handbrake, c.steering);
        EXPECT_GE(level, c.low) << c.speed << " " << c.brake << " " << c.steering;
        EXPECT_LE(level, c.high) << c.speed << " " << c.brake << " " << c.steering;
    }
}

TEST_F(CarSoundTest, HitsCrashByTheirSpeedAtMostOnceAQuarterSecond) {
    AudioOutput& output = AudioOutput::Main();
    CarController& car = Spawn();
    ImpactSound& impact = *car.GetSceneObject().GetComponent<ImpactSound>();
    EXPECT_FLOAT_EQ(impact.Loudness(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(impact.Loudness(impact.minSpeed), 0.25f);
    EXPECT_FLOAT_EQ(impact.Loudness(impact.fullSpeed * 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(impact.Loudness(NAN), 0.0f);

    // Handing over made-up collisions keeps physics out of it: speed 1 gives no loudness, as
    // checked above, and 15 does. The engine is off, so the voices counted are the crashes.
    const Collision graze{nullptr, 0, glm::vec3(0.0f), 1.0f};
    const Collision hit{nullptr, 0, glm::vec3(0.0f), 15.0f};
    impact.OnCollisionEnter(graze);
    EXPECT_EQ(output.SoundingVoices(), 0);
    impact.OnCollisionEnter(hit);
    impact.OnCollisionEnter(hit);
    EXPECT_EQ(output.SoundingVoices(), 1) << "a second hit at once is the same crash";
    // A frame is 0.02 s, so 12 frames would give 0.24 s and still fall inside the quarter second.
    // Nothing is mixed in between, so the first crash is still counted and the total is 2.
    app.RunFrames(13);  // 0.26 s
    impact.OnCollisionEnter(hit);
    EXPECT_EQ(output.SoundingVoices(), 2);
}

TEST_F(CarSoundTest, NitroRushesOverTheNoteWhileTheBoostReachesTheWheels) {
    AudioOutput& output = AudioOutput::Main();
    CarController& car = Spawn();
    EngineSound& sound = *car.GetSceneObject().GetComponent<EngineSound>();
    sound.tyreVolume = 0.0f;  // the note and the rush alone
    car.StartEngine();
    car.SetCanControl(true);
    app.RunFrames(5);
    Rms(output, 2000);
    const float note = Rms(output, 4800);
    EXPECT_FALSE(sound.NitroSounding()) << "no boost, no rush";

    car.InputRecord().boost = 1.0f;
    app.RunFrames(2);
    EXPECT_TRUE(sound.NitroSounding());
    EXPECT_EQ(output.SoundingVoices(), 2);
    Rms(output, 12000);
    EXPECT_GT(Rms(output, 4800), 1.2f * note);

    AudioMixer::Main().SetFloat(AudioMixer::kVolume, AudioMixer::kSilence);  // the sound switch
    app.RunFrame();
    Rms(output, 1000);
    EXPECT_FLOAT_EQ(Rms(output, 4800), 0.0f);
    AudioMixer::Main().SetFloat(AudioMixer::kVolume, 0.0f);

    car.InputRecord().boost = 0.0f;
    app.RunFrames(2);
    EXPECT_TRUE(sound.NitroSounding()) << "its tail";
    // The tail runs out through mixing, so each frame also mixes 960 stereo frames. The limit of
    // 150 frames, 3 s, stops the loop if the rush does not end.
    for (int frame = 0; frame < 150 && sound.NitroSounding(); ++frame) {
        app.RunFrame();
        Rms(output, 960);
    }
    EXPECT_FALSE(sound.NitroSounding());
    EXPECT_EQ(output.SoundingVoices(), 1) << "the note goes on alone";

    car.InputRecord().boost = 1.0f;
    car.SetCanControl(false);  // a boost that does not reach the wheels is silent
    app.RunFrames(3);
    EXPECT_FALSE(sound.NitroSounding());
}

TEST_F(CarSoundTest, OtherCarsAreHeardFromTheirSideAndThePlayersOwnCentred) {
    AudioOutput& output = AudioOutput::Main();
    SceneObject& eye = CreateObject("Camera");
    eye.GetTransform().SetPosition({-6, 1.5f, 0});  // the car is 6 m to its right
    eye.AddComponent<Camera>();
    CarController& car = Spawn();
    car.StartEngine();
    app.RunFrames(3);
    std::vector<float> stereo(2 * 4800);
    // The first mix is thrown away to get past fades and pan changes; the second overwrites the
    // buffer and is summed. The sums are energies, so the tenfold ratio asked for below means a
    // bit over three times the amplitude.
    const auto channels = [&] {
        output.Mix(stereo.data(), 2000);
        output.Mix(stereo.data(), 4800);
        double left = 0.0, right = 0.0;
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            left += stereo[i] * stereo[i];
            right += stereo[i + 1] * stereo[i + 1];
        }
        return std::pair{left, right};
    };
    const auto [rivalLeft, rivalRight] = channels();
    EXPECT_GT(rivalRight, 10.0 * rivalLeft);

    car.MakeActivePlayerVehicle();
    app.RunFrame();
    const auto [ownLeft, ownRight] = channels();
    // The tolerance scales with the level, so two silent channels would pass too; the next check
    // rules that out.
    EXPECT_NEAR(ownLeft, ownRight, 1e-6 * ownLeft);
    EXPECT_GT(ownLeft, 0.0);
}

}
