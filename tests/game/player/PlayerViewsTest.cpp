/*
 * Runs the countdown display, the joystick view and the camera follow system in a small
 * application. Load builds scene objects and runs the frame that creates them; the view tests then
 * hand over raw pointers to component pools and a player entity, and step frames. The scene and
 * the entity world are separate, so those pointers are what links them. The camera tests step the
 * systems directly instead, and moving the car's transform is enough for the next pass to see it.
 */
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/audio/AudioOutput.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/player/CameraFollowSystem.h"
#include "game/player/CountDownView.h"
#include "game/player/JoystickView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Korvan::GameScene {
namespace {

using namespace Components;

class PlayerViews : public ::testing::Test {
protected:
    ~PlayerViews() override { Engine::Templates::Clear(); }

    // The objects exist only after RunFrame, so pointers that build stores can be used once Load
    // returns. build itself is copied into the scene's function, but what it captures by reference
    // still belongs to the caller.
    void Load(std::function<void()> build) {
        app.Scenes().Register(2, "Game", [build](Engine::Scene&) { build(); });
        app.Scenes().LoadScene(2);
        app.RunFrame();
    }

    // 50 fps: one physics step per frame, frames of 0.02 s.
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World world;
};

// Expects the view to write a text entry that holds a string; std::get throws if it holds another
// type.
std::string TextOf(const CountDownView& view) {
    Engine::Readout out;
    view.ReadOut(out);
    return std::get<std::string>(*out.Get("text"));
}

TEST_F(PlayerViews, CountDownBeepsInTheFrameEachDigitAppearsAndAtTheStart) {
    Engine::AudioOutput& output = Engine::AudioOutput::Main();
    output.SetEnabled(true);  // as with a device; nothing mixes, so every beep stays sounding
    CountDownView* view = nullptr;
    Load([&] { view = &Engine::CreateObject("CountDownView").AddComponent<CountDownView>(); });
    const int player = world.NewEntity();
    world.GetPool<CountDownComponent>().Add(player);
    view->countDownPool = &world.GetPool<CountDownComponent>();
    view->startEnginePool = &world.GetPool<StartEngineComponent>();
    view->playerEntity = player;

    std::string heard;
    // Baseline taken after the load; from here on a changed count is read as a beep.
    int voices = output.SoundingVoices();
    // 200 frames of 0.02 s make 4 s, enough to pass the end of the three-second countdown.
    for (int frame = 0; frame < 200; ++frame) {
        app.RunFrame();
        const bool showing = view->GetSceneObject().ActiveSelf();
        // The text is read in the frame of the beep, so a beep ahead of its digit would record the
        // old digit. The closing beep must come with the display already hidden, which adds "go".
        if (output.SoundingVoices() != voices) heard += showing ? TextOf(*view) : "go";
        voices = output.SoundingVoices();
    }
    EXPECT_EQ(heard, "321go");
    // The output is shared beyond this test, so it is switched off again for those that follow.
    output.SetEnabled(false);
}

TEST_F(PlayerViews, CountDownShowsThreeTwoOneOnGameTimeThenEndsOnce) {
    CountDownView* view = nullptr;
    Load([&] { view = &Engine::CreateObject("CountDownView").AddComponent<CountDownView>(); });
    const int player = world.NewEntity();
    world.GetPool<CountDownComponent>().Add(player);
    // A second component, so the player is not left empty when its countdown marker goes.
    world.GetPool<PlayerComponent>().Add(player);
    view->countDownPool = &world.GetPool<CountDownComponent>();
    view->startEnginePool = &world.GetPool<StartEngineComponent>();
    view->playerEntity = player;

    // The load finishes at the end of its frame: the display's first frame is the next one.
    std::string shown = TextOf(*view);
    std::string sequence = shown;
    int frames = 0;
    // The limit of 400 frames ends the loop if the display never hides.
    while (view->GetSceneObject().ActiveSelf() && frames < 400) {
        EXPECT_TRUE(world.GetPool<CountDownComponent>().Has(player)) << "frame " << frames;
        // The pause comes 60 frames, or 1.2 s, in. If its 30 frames counted as game time, the
        // display would hide at 120 counted frames instead of 150.
        if (frames == 60) {
            Engine::Time::SetTimeScale(0.0f);  // paused: the display waits
            app.RunFrames(30);
            Engine::Time::SetTimeScale(1.0f);
        }
        app.RunFrame();
        ++frames;
        // Asks first whether the display is still showing, so text left behind in the hiding frame
        // is not added to the sequence.
        if (view->GetSceneObject().ActiveSelf() && TextOf(*view) != shown) {
            shown = TextOf(*view);
            sequence += shown;
        }
    }
    EXPECT_EQ(sequence, "321");
    EXPECT_EQ(frames, 150) << "three seconds of game time at 0.02 s a frame, the pause not counted";
    EXPECT_FALSE(world.GetPool<CountDownComponent>().Has(player));
    EXPECT_EQ(world.Filter<StartEngineComponent>().Count(), 1);
    EXPECT_TRUE(world.IsAlive(player)) << "the player keeps its other components";

    app.RunFrames(10);
    EXPECT_EQ(world.Filter<StartEngineComponent>().Count(), 1) << "ends once";
}

TEST_F(PlayerViews, CountDownEndWithoutAPlayerMarkerStillPostsTheStart) {
    CountDownView* view = nullptr;
    Load([&] { view = &Engine::CreateObject("CountDownView").AddComponent<CountDownView>(); });
    view->countDownPool = &world.GetPool<CountDownComponent>();
    view->startEnginePool = &world.GetPool<StartEngineComponent>();
    // No entity has been made in this world, so there is no countdown marker to remove when the
    // end is called directly.
    view->playerEntity = 0;
    view->CountDownEnd();
    EXPECT_EQ(world.Filter<StartEngineComponent>().Count(), 1);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

TEST_F(PlayerViews, CountDownThatIsNotWiredLogsAndHides) {
    CountDownView* view = nullptr;
    Load([&] { view = &Engine::CreateObject("CountDownView").AddComponent<CountDownView>(); });
    // Capture starts after the load, so only errors from the frames count. The 160 frames last 3.2
    // s, past the end of the countdown, and a total of two shows that the errors are not repeated
    // per frame.
    Testing::LogCapture log;
    app.RunFrames(160);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(PlayerViews, JoystickViewCopiesTheWidgetIntoThePlayerEveryFrame) {
    Engine::OnScreenJoystick* joystick = nullptr;
    JoystickView* view = nullptr;
    Load([&] {
        Engine::SceneObject& object = Engine::CreateObject("JoystickView");
        joystick = &object.AddComponent<Engine::OnScreenJoystick>();
        // The test gives the view no pointer to the widget; what links the two is the object they
        // share.
        view = &object.AddComponent<JoystickView>();
    });
    const int player = world.NewEntity();
    world.GetPool<JoystickComponent>().Add(player);
    view->joystickPool = &world.GetPool<JoystickComponent>();
    view->playerEntity = player;

    joystick->SetDeflection({-0.5f, 1.0f});
    app.RunFrame();
    EXPECT_EQ(world.GetPool<JoystickComponent>().Get(player).input, glm::vec2(-0.5f, 1.0f));
    // The rest position must be copied too, or the player would keep the last push.
    joystick->Release();
    app.RunFrame();
    EXPECT_EQ(world.GetPool<JoystickComponent>().Get(player).input, glm::vec2(0.0f));
}

TEST_F(PlayerViews, JoystickViewWithoutAWidgetLogsOnce) {
    // Capture starts before the load here, so an error logged while the object is created counts
    // as well; the later frames must not add another.
    Testing::LogCapture log;
    Load([&] { Engine::CreateObject("JoystickView").AddComponent<JoystickView>(); });
    app.RunFrames(3);
    EXPECT_EQ(log.Errors().size(), 1u);
}

class CameraFollow : public PlayerViews {
protected:
    void Build(bool withCamera) {
        Load([&] {
            if (withCamera) camera = &Engine::CreateObject("Camera").AddComponent<Engine::Camera>();
            car = &Engine::CreateObject("Car").GetTransform();
        });
        // Must be set before Init, which makes the camera entity from it. It stays null when the
        // scene is built without a camera.
        data.camera = camera;
        systems.Add<Systems::CameraFollowSystem>();
        player = world.NewEntity();
        world.GetPool<PlayerComponent>().Add(player);
        world.GetPool<CarComponent>().Add(player).transform = car;
        systems.Init();
    }

    Data::SceneData data;
    // Takes the address of data, which lets Build fill in the camera after construction.
    Engine::Systems systems{world, &data};
    Engine::Camera* camera = nullptr;
    Engine::Transform* car = nullptr;
    int player = -1;
};

TEST_F(CameraFollow, InitMakesTheCameraEntity) {
    Build(true);
    Engine::Filter& followers = world.Filter<CameraComponent>();
    ASSERT_EQ(followers.Count(), 1);
    const CameraComponent& component = world.GetPool<CameraComponent>().Get(followers.Entities().front());
    EXPECT_EQ(component.transform, &camera->GetTransform());
    EXPECT_EQ(component.offset, glm::vec3(0.0f, 3.0f, -10.0f));
    EXPECT_EQ(component.curVelocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(component.smoothness, 0.1f);
}

TEST_F(CameraFollow, SitsAtTheOffsetAlongTheWorldAxesWhateverTheHeadingAndNeverTurns) {
    Build(true);
    const glm::quat cameraRotation = glm::angleAxis(glm::radians(8.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    camera->GetTransform().SetRotation(cameraRotation);
    struct Case {
        glm::vec3 position;
        float heading;
    };
    const Case cases[] = {{{1.1f, 0.5f, 50.0f}, 0.0f}, {{-3.3f, 0.6f, 1234.5f}, 90.0f}, {{0.0f, -2.0f, 7.25f}, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading);
        car->SetPositionAndRotation(c.position, glm::angleAxis(glm::radians(c.heading), glm::vec3(0.0f, 1.0f, 0.0f)));
        systems.Run();
        // One pass must land exactly on the target, with no easing. For the car at (-3.3, 0.6,
        // 1234.5) heading 90 degrees, the camera belongs at (-3.3, 3.6, 1224.5); an offset that
        // turned with the car would put it at x = -13.3.
        EXPECT_EQ(camera->GetTransform().Position(), car->Position() + glm::vec3(0.0f, 3.0f, -10.0f));
        EXPECT_EQ(camera->GetTransform().Rotation(), cameraRotation);
    }
}

TEST_F(CameraFollow, StopsAtGameOverAndSnapsBackAfterAContinue) {
    Build(true);
    car->SetPosition({1.0f, 0.5f, 100.0f});
    systems.Run();
    // The camera holds the place it reached from the first position, (1, 0.5, 100) + (0, 3, -10) =
    // (1, 3.5, 90), while the car moves on. Once the marker goes, a single pass closes the whole
    // gap.
    world.GetPool<GameOverComponent>().Add(player);
    car->SetPosition({4.0f, 0.5f, 130.0f});
    systems.Run();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(1.0f, 3.5f, 90.0f)) << "the car slides on alone";
    world.GetPool<GameOverComponent>().Del(player);
    systems.Run();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(4.0f, 3.5f, 120.0f));
}

TEST_F(CameraFollow, NoCameraIsLoggedAndHarmless) {
    // Capture has to start before Build, because the error is logged during the setup there.
    Testing::LogCapture log;
    Build(false);
    EXPECT_EQ(log.Errors().size(), 1u);
    systems.Run();
}

}
}
