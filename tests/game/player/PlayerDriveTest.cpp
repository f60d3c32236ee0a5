// The player's car in a real headless game scene on a flat road: the countdown, the input path
// from the on-screen joystick to the car controller, the camera, and the feel of a lane change.
#include "common/stores/CarTunings.h"
#include "common/stores/UpgradeType.h"
#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/CarUpgradeRule.h"
#include "common/stores/GameData.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTuningTable.h"
#include "game/frame/Components.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/Startup.h"
#include "game/player/CarView.h"
#include "game/player/CountDownView.h"
#include "game/player/JoystickView.h"
#include "game/player/PlayerMoveSystem.h"
#include "game/rival/AICarRaycastView.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Korvan::GameScene {
namespace {

using namespace Components;

// Must be the same number in Register and LoadScene.
constexpr int kGame = 2;
constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 11;
constexpr glm::vec3 kSpawn{1.1f, 0.1f, 50.0f};
constexpr int kCountDownFrames = 150;  // 3 s at 50 fps

// Turn about the vertical axis in degrees: 0 along the road's +z, positive toward +x. A forward
// vector of (0.5, 0, 0.866) gives 30. The factor is 180 / pi.
float Heading(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(forward.x, forward.z) * 57.29578f;
}

// Every catalogue car as a drivable template: configuration, body, wheels, controller, the view
// of its body and the rival's sensor.
void BuildCarTemplates() {
    Common::Stores::PlayerCars catalogue;
    std::string error;
    ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
    for (const auto& car : catalogue.cars) {
        // The spawned car keeps this name, which is how the tests tell one catalogue car from
        // another.
        Engine::SceneObject& root = Engine::Templates::Create(car.carName);
        root.AddComponent<MenuScene::CarUpgradeConfiguration>(car.upgradeConfiguration);
        Engine::CarController& controller =
            Engine::CarBuilder::Build(root, Common::Stores::CarTunings::Shared().Get(car.carName), kCarLayer);
        // The catalogue's speed is set after the build, so that it is the one in force rather than
        // the tuning's.
        controller.SetMaxSpeed(car.upgradeConfiguration.speed);
        // The first child is taken as the body; without a child the view gets a null pointer.
        Engine::SceneObject* body = root.GetTransform().Child(0) ? &root.GetTransform().Child(0)->GetSceneObject() : nullptr;
        root.AddComponent<CarView>().car = body;
        root.AddComponent<AICarRaycastView>();  // enabled: the spawn must switch it off
    }
}

// Builds the scene, starts it in SetUp and leaves the player held by a fresh countdown. Tests that
// need a moving car call RunOutTheCountDown first and then Launch.
class PlayerDrive : public ::testing::Test {
protected:
    PlayerDrive() {
        // The templates must exist before Startup spawns the player from them, which happens in
        // the second frame of Boot.
        BuildCarTemplates();
        app.Scenes().Register(kGame, "Game", [this](Engine::Scene&) { Build(); });
    }
    // Boot is called here and not in the constructor so that a derived fixture can override it and
    // choose its car first.
    void SetUp() override { Boot(); }
    void Boot() {
        app.Scenes().LoadScene(kGame);
        app.RunFrame();  // the load
        app.RunFrame();  // Startup starts: the player is spawned
        // The world exists only once Startup has started, and the player is the first entity its
        // filter yields. Both values belong to this load of the scene.
        world = startup->GetWorld();
        player = *world->Filter<PlayerComponent>().begin();
    }
    ~PlayerDrive() override {
        // The chosen car is static and would otherwise carry over into the next test.
        GameSceneParameters::carSelectedId = 1;
        Engine::Templates::Clear();
    }

    void Build() {
        camera = &Engine::CreateObject("Camera").AddComponent<Engine::Camera>();
        Engine::SceneObject& spawn = Engine::CreateObject("PlayerSpawnPosition");
        spawn.GetTransform().SetPosition(kSpawn);
        Engine::SceneObject& joystickObject = Engine::CreateObject("JoystickView");
        joystick = &joystickObject.AddComponent<Engine::OnScreenJoystick>();
        JoystickView& joystickView = joystickObject.AddComponent<JoystickView>();
        countDown = &Engine::CreateObject("CountDownView").AddComponent<CountDownView>();
        // A flat road 40 m wide and 6 km long, its surface at y = 0.
        Engine::SceneObject& road = Engine::CreateObject("Road");
        road.SetLayer(kRoadLayer);
        // The box is 1 m high with its centre at -0.5, so its top lies at 0. Along z it reaches
        // from 0 to 6,000, which has to cover the spawn at 50 and the longest drive.
        road.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, -0.5f, 3000.0f), glm::vec3(40.0f, 1.0f, 6000.0f));

        startup = &Engine::CreateObject("Startup").AddComponent<Startup>();
        // Startup gets its references before its first frame, since it uses them when it starts.
        startup->_camera = camera;
        startup->_playerSpawnPosition = &spawn.GetTransform();
        startup->_aiSpawnPosition = &spawn.GetTransform();
        startup->_joystickView = &joystickView;
        startup->_countDownView = countDown;
    }

    // Looks the component up on each call; valid only after Boot has set world and player.
    CarComponent& Car() { return world->GetPool<CarComponent>().Get(player); }
    Engine::CarController& Controller() { return *Car().carController; }
    glm::vec3 CarPosition() { return Car().transform->Position(); }
    void RunOutTheCountDown() {
        while (world->GetPool<CountDownComponent>().Has(player)) app.RunFrame();
        // One frame more, so that the tests begin with a car that has already taken a physics step
        // under control.
        app.RunFrame();
    }
    // Sets the car straight along +z at a speed and lets the speed reading settle.
    void Launch(float kmh) {
        Car().rigidbody->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Spin left from an earlier case would turn the car off its line. The position is not
        // reset, so callers measure from where the car is.
        Car().rigidbody->SetAngularVelocity(glm::vec3(0.0f));
        // Kilometres per hour to metres per second: 100 / 3.6 is about 27.8.
        Car().rigidbody->SetVelocity({0.0f, 0.0f, kmh / 3.6f});
        app.RunFrames(3);
    }

    Korvan::Testing::TempDataDir dataDir;  // before app: the records outlive the scene
    // One frame is 0.02 s; the frame counts in these tests are turned into seconds at this rate.
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::Camera* camera = nullptr;
    Engine::OnScreenJoystick* joystick = nullptr;
    CountDownView* countDown = nullptr;
    Startup* startup = nullptr;
    Engine::World* world = nullptr;
    int player = -1;
};

// Checks the player as the spawn leaves it, before any input: right car, right place, full set of
// components, engine running but not drivable.
TEST_F(PlayerDrive, TheSpawnPlacesTheSelectedCarWithItsFactorsHeldOnItsHandbrake) {
    ASSERT_NE(Car().carController, nullptr);
    ASSERT_NE(Car().rigidbody, nullptr);
    ASSERT_NE(Car().carView, nullptr);
    EXPECT_EQ(Car().carBomb, nullptr);
    EXPECT_EQ(Car().transform->GetSceneObject().Name(), "CarCompact");
    EXPECT_NEAR(CarPosition().x, kSpawn.x, 1e-3f);
    EXPECT_NEAR(CarPosition().z, kSpawn.z, 1e-3f);
    // The starter car's factors: 160/200, 2/4, 2/4.
    EXPECT_FLOAT_EQ(Car().throttleHelper, 0.8f);
    EXPECT_FLOAT_EQ(Car().steeringHelper, 0.5f);
    EXPECT_FLOAT_EQ(Car().brakingHelper, 0.5f);
    // The car is held in two ways, with control off and the handbrake full on, and both have to be
    // undone at the start.
    EXPECT_FALSE(Controller().CanControl());
    EXPECT_TRUE(Controller().EngineRunning());
    EXPECT_EQ(Controller().OwnInputs().handbrake, 1.0f);
    // The sensor has to be present as well as switched off, or a template without one would pass.
    ASSERT_NE(Car().transform->GetSceneObject().GetComponent<AICarRaycastView>(), nullptr);
    EXPECT_FALSE(Car().transform->GetSceneObject().GetComponent<AICarRaycastView>()->Enabled())
        << "the player's car never senses obstacles";
    const auto& info = world->GetPool<GameplayInfoComponent>().Get(player);
    EXPECT_EQ(info.timeAttack, 100.0f);
    EXPECT_EQ(info.bomb, 1.0f);
    for (bool has : {world->GetPool<PlayerInputComponent>().Has(player), world->GetPool<JoystickComponent>().Has(player),
                     world->GetPool<RespawnComponent>().Has(player), world->GetPool<CountDownComponent>().Has(player)}) {
        EXPECT_TRUE(has);
    }
}

// These choose the car and its upgrades before the scene starts.
class PlayerSpawn : public PlayerDrive {
protected:
    void SetUp() override {}
};

// Buys one handling upgrade through the rule, then starts a run and expects only the steering
// factor to have changed.
TEST_F(PlayerSpawn, AnUpgradeInTheRecordsReachesTheNextRun) {
    GameSceneParameters::carSelectedId = 5;
    Common::Stores::Storage& storage = Common::Stores::Storage::Instance();
    Common::Stores::Impls::Car& muscle = *storage.CarSettings().Cars().at(5);
    const MenuScene::CarUpgradeValues& config =
        *muscle.car->GetComponent<MenuScene::CarUpgradeConfiguration>();
    // Enough money that the price cannot be the reason for a refusal.
    storage.GameData().SetCurrency(1000000);
    Common::Stores::CarUpgradeRule rule(storage);
    // Has to succeed before Boot, because the spawn reads the factors from the records.
    ASSERT_TRUE(rule.Apply(muscle, config, Common::UpgradeType::Handling, rule.UpgradePrice(muscle, Common::UpgradeType::Handling)));
    Boot();
    EXPECT_EQ(Car().transform->GetSceneObject().Name(), "CarMuscle");
    EXPECT_FLOAT_EQ(Car().steeringHelper, Common::Stores::CarUpgradeRule::Factor(config, Common::UpgradeType::Handling, 2));
    // These two were not upgraded, so they must still equal what the record holds.
    EXPECT_FLOAT_EQ(Car().throttleHelper, muscle.throttleHelper);
    EXPECT_FLOAT_EQ(Car().brakingHelper, muscle.brakingHelper);
}

TEST_F(PlayerSpawn, AnIdThatNamesNoCarDrivesTheFirstCarWithOneErrorLine) {
    GameSceneParameters::carSelectedId = 99;
    // Made before Boot so that it catches the lines written while the player is spawned.
    Korvan::Testing::LogCapture log;
    Boot();
    ASSERT_NE(Car().transform, nullptr);
    EXPECT_EQ(Car().transform->GetSceneObject().Name(), "CarCompact");
    EXPECT_FLOAT_EQ(Car().throttleHelper, 0.8f);
    int lines = 0;
    // Each matching line adds 1 and any other adds 0, so unrelated errors do not disturb the
    // count.
    for (const auto& line : log.Errors()) lines += line.find("no car has id 99") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PlayerDrive, TheCountDownHoldsThePushedCarThenReleasesIt) {
    // The stick is pushed from the outset, so the test shows that the car is held against real
    // input and not merely left alone.
    joystick->SetDeflection({1.0f, 1.0f});
    app.RunFrames(20);  // the car settles on its wheels
    // Taken after the settling, so that the drop onto the wheels is not mistaken for a car that
    // creeps away.
    const glm::vec3 held = CarPosition();
    int frames = 21;  // of the countdown: one in the set-up, then these
    while (world->GetPool<CountDownComponent>().Has(player)) {
        // Five centimetres leave room for the suspension to work but not for driving off.
        EXPECT_LT(glm::length(CarPosition() - held), 0.05f) << "frame " << frames;
        EXPECT_FALSE(Controller().CanControl());
        app.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, kCountDownFrames) << "the countdown lasts three seconds";
    EXPECT_FALSE(countDown->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Controller().CanControl()) << "released in the same pass as the countdown's end";
    EXPECT_TRUE(world->Filter<StartEngineComponent>().IsEmpty()) << "the start marker is consumed";
    EXPECT_EQ(Controller().OwnInputs().handbrake, 0.0f);

    app.RunFrames(100);  // 2 s with the stick pushed forward and right
    EXPECT_GT(CarPosition().z - held.z, 5.0f);
    EXPECT_GT(CarPosition().x - held.x, 0.5f);
    EXPECT_GT(Controller().SpeedKmh(), 20.0f);
}

// Swings the stick through the countdown and 200 frames of driving, then ends the run and expects
// the camera to stay behind.
TEST_F(PlayerDrive, TheCameraSitsAtItsOffsetAfterEveryFrameUntilTheRunEnds) {
    const glm::vec3 offset{0.0f, 3.0f, -10.0f};
    for (int frame = 0; frame < kCountDownFrames + 200; ++frame) {
        joystick->SetDeflection({std::sin(frame * 0.05f), 1.0f});
        app.RunFrame();
        // Exact equality works only if the camera is placed after the physics step of the same
        // frame. Following earlier would leave it one step behind the moving car.
        ASSERT_EQ(camera->GetTransform().Position(), CarPosition() + offset) << "frame " << frame;
    }
    // Adding this component to the player ends the run and so stops the follow.
    world->GetPool<GameOverComponent>().Add(player).time = 0.5f;
    app.RunFrame();
    const glm::vec3 stopped = camera->GetTransform().Position();
    app.RunFrames(10);
    EXPECT_EQ(camera->GetTransform().Position(), stopped);
    // More than 1 m in 10 frames, or 0.2 s, means the car is still doing over 5 m/s.
    EXPECT_GT(glm::length(CarPosition() + offset - stopped), 1.0f) << "the car rolls on without the camera";
}

TEST_F(PlayerDrive, HornAndNitroReachTheInputAndNitroBoosts) {
    RunOutTheCountDown();
    const auto& input = world->GetPool<PlayerInputComponent>().Get(player);
    // The marker sits on an entity of its own and not on the player; the input system has to find
    // it anywhere in the world.
    const int horn = world->NewEntity();
    world->GetPool<HornComponent>().Add(horn);
    app.RunFrame();
    EXPECT_TRUE(input.horn);
    EXPECT_FALSE(input.nitro);
    EXPECT_EQ(Controller().InputRecord().boost, 0.0f);

    const int nitro = world->NewEntity();
    world->GetPool<NitroComponent>().Add(nitro);
    // The first frame brings the marker into the input, and the physics step of the second carries
    // it to the controller.
    app.RunFrames(2);
    // The horn marker from before still counts: these markers last until they are deleted, unlike
    // the records cleared at the end of each update pass.
    EXPECT_TRUE(input.horn);
    EXPECT_TRUE(input.nitro);
    EXPECT_EQ(Controller().InputRecord().boost, 1.0f);
    EXPECT_EQ(Controller().WheelInputs().boost, 1.0f);

    world->GetPool<HornComponent>().Del(horn);
    world->GetPool<NitroComponent>().Del(nitro);
    app.RunFrames(2);
    EXPECT_FALSE(input.horn);
    EXPECT_FALSE(input.nitro);
    EXPECT_EQ(Controller().InputRecord().boost, 0.0f);
}

TEST_F(PlayerDrive, TheStickBrakesOnlyAboveThirtyAndBelowItTheCarDrivesItself) {
    RunOutTheCountDown();
    struct Case {
        float kmh;
        glm::vec2 stick;
        // A negative throttle is a marker and not an input: at 15 km/h it stands for 1 - 15 / 30 =
        // 0.5.
        float throttle, brake;  // what the record holds after a step; throttle < 0: 1 - speed / 30
    };
    const Case cases[] = {
        {60.0f, {0.0f, -1.0f}, 0.0f, 0.5f},    // full back: brake times the brake factor
        {60.0f, {0.0f, -0.4f}, 0.0f, 0.2f},
        {60.0f, {0.0f, 0.5f}, 0.4f, 0.0f},     // forward: the stick times the engine factor
        {60.0f, {0.0f, 0.1f}, 0.08f, 0.0f},
        {15.0f, {0.0f, -1.0f}, -1.0f, 0.0f},   // below 30 pulling back never brakes
        {15.0f, {0.0f, 0.0f}, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, stick y " << c.stick.y);
        Launch(c.kmh);
        joystick->SetDeflection(c.stick);
        app.RunFrames(2);  // a frame's input reaches the car in the next frame's physics step
        const Engine::CarInputs& record = Controller().InputRecord();
        // Read after the step, so it can differ slightly from the speed the input was worked out
        // with. The tolerance of 0.02 allows for 0.6 km/h.
        const float speed = Controller().SpeedKmh();
        const float throttle = c.throttle < 0.0f ? 1.0f - speed / 30.0f : c.throttle;
        EXPECT_NEAR(record.throttle, throttle, 0.02f);
        EXPECT_FLOAT_EQ(record.brake, c.brake);
        EXPECT_EQ(record.handbrake, 0.0f);
    }
}

TEST_F(PlayerDrive, GameOverSilencesTheStickHornAndNitro) {
    RunOutTheCountDown();
    Launch(80.0f);
    joystick->SetDeflection({1.0f, 1.0f});
    world->GetPool<NitroComponent>().Add(world->NewEntity());
    app.RunFrames(10);
    // Throttle and boost have to be on at this point, or their absence after the end of the run
    // would prove nothing.
    ASSERT_GT(Controller().InputRecord().throttle, 0.5f);
    ASSERT_EQ(Controller().InputRecord().boost, 1.0f);

    world->GetPool<GameOverComponent>().Add(player).time = 0.5f;
    // Again two frames, one for the input to be emptied and one for the physics step to pass that
    // on.
    app.RunFrames(2);
    const auto& input = world->GetPool<PlayerInputComponent>().Get(player);
    EXPECT_EQ(input.move, glm::vec2(0.0f));
    EXPECT_FALSE(input.nitro);
    const Engine::CarInputs& record = Controller().InputRecord();
    EXPECT_EQ(record.boost, 0.0f);
    EXPECT_EQ(record.throttle, 0.0f) << "above 30 km/h a centred stick gives no throttle";
    EXPECT_EQ(record.brake, 0.0f);
    // The centred stick steers back toward the road's heading.
    EXPECT_NEAR(record.steering, -Heading(Car().transform->Rotation()) / 20.0f * 0.5f, 0.02f);
}

// Makes the same change to both sides at two speeds: first the time for the sideways move, then
// how the car straightens once the stick is let go.
TEST_F(PlayerDrive, AFullStickChangesOneLaneInAboutASecondAndACentredStickSettlesWithoutWeaving) {
    RunOutTheCountDown();
    struct Case {
        float kmh;
        float stick;  // full right or full left
    };
    const Case cases[] = {{100.0f, 1.0f}, {100.0f, -1.0f}, {200.0f, 1.0f}, {200.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, stick " << c.stick);
        // Centres the stick before the launch, so that its three settling frames do not begin with
        // steering from the case before.
        joystick->Release();
        Launch(c.kmh);
        // Cases follow one another on the same road, so the sideways move is measured from here
        // and not from the spawn.
        const float startX = CarPosition().x;
        joystick->SetDeflection({c.stick, 0.0f});
        int frames = 0;
        // A lane change counts as 2.2 m sideways. The limit of 200 frames, 4 s, ends the loop for
        // a car that does not turn, which then fails the upper bound below.
        while (std::fabs(CarPosition().x - startX) < 2.2f && frames < 200) {
            app.RunFrame();
            ++frames;
        }
        // The allowed 0.6 to 1.2 s are 30 to 60 frames.
        const float seconds = frames * 0.02f;
        EXPECT_GE(seconds, 0.6f);
        EXPECT_LE(seconds, 1.2f);

        // Centred: back to the road's heading, never more than a degree past it, no second swing.
        joystick->Release();
        float overshoot = 0.0f;
        int crossings = 0;
        // Multiplying by the stick mirrors a change to the left, so a positive heading means
        // toward the new lane in every case.
        float previous = Heading(Car().transform->Rotation()) * c.stick;
        for (int frame = 0; frame < 150; ++frame) {
            app.RunFrame();
            const float heading = Heading(Car().transform->Rotation()) * c.stick;  // toward the change: positive
            // Grows only while the heading is past the road's direction, that is negative; before
            // that it stays at 0.
            overshoot = std::max(overshoot, -heading);
            // Counts changes of sign. One is allowed, for a heading that passes zero and eases
            // back from the far side; a second would be the start of weaving.
            if ((previous > 0.0f) != (heading > 0.0f)) ++crossings;
            previous = heading;
        }
        EXPECT_LT(overshoot, 1.0f);
        EXPECT_LE(crossings, 1) << "it does not weave";
        EXPECT_LT(std::fabs(Heading(Car().transform->Rotation())), 0.2f) << "parallel to the road after 3 s";
        // From 100 km/h the car must still be above 75 after the change and 3 s with the stick
        // centred.
        EXPECT_GT(Controller().SpeedKmh(), c.kmh * 0.75f) << "a lane change costs little speed";
    }
}

}
}
