// The rival of the duel in the real game scene: its spawn, its sensor driving and its respawn.
#include "content/GameSceneFixture.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CameraComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/rival/AICarMoveSystem.h"
#include "game/rival/AICarRaycastView.h"
#include "game/traffic/CollisionCheckerView.h"
#include "support/LogCapture.h"

#include <glm/geometric.hpp>

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using GameScene::Data::GameType;

// Adds short cuts to the rival on top of the shared game scene fixture. They look the entity up
// again at each call, so they stay right after a new Boot, but they need a rival to exist: Rival
// gives -1 in a scene without one.
class RivalSceneTest : public GameSceneTest {
protected:
    int Rival() { return Console::GameSceneProbe::RivalEntity(*world); }
    CarComponent& RivalCar() { return world->GetPool<CarComponent>().Get(Rival()); }
    Engine::CarController& Controller() { return *RivalCar().carController; }
    // Plays out the start countdown, and the frame after it in which the engine start lets go.
    void Release() {
        // At 50 frames a second the limit of 300 is six seconds, so a countdown that never ends
        // fails the next assertion instead of looping on.
        for (int frame = 0; frame < 300 && !world->Filter<CountDownComponent>().IsEmpty(); ++frame) app.RunFrame();
        ASSERT_TRUE(world->Filter<CountDownComponent>().IsEmpty());
        app.RunFrame();
        ASSERT_TRUE(Controller().CanControl());
    }
};

// Checks the rival straight after the boot and again 2.5 seconds into the countdown: complete as a
// car, driven from outside, and standing still.
TEST_F(RivalSceneTest, TheDuelSpawnsTheRivalHeldAtItsMarker) {
    // The last argument is the rival's car id; 2 leads to the CarHatch template expected below.
    Boot(GameType::Multiplayer, 3, 2);
    ASSERT_GE(Rival(), 0);
    EXPECT_EQ(world->Filter<AICarComponent>().Count(), 1);
    EXPECT_TRUE(world->GetPool<GameScene::Components::RespawnComponent>().Has(Rival()));
    const CarComponent& car = RivalCar();
    EXPECT_EQ(car.carBomb, nullptr);
    EXPECT_EQ(car.carView, nullptr);
    EXPECT_EQ(car.throttleHelper, 0.0f);
    EXPECT_EQ(car.steeringHelper, 0.0f);
    EXPECT_EQ(car.brakingHelper, 0.0f);
    ASSERT_NE(car.rigidbody, nullptr);
    EXPECT_EQ(&car.rigidbody->GetSceneObject(), &car.transform->GetSceneObject());

    // Car 2's template, facing +z at the rival's marker.
    EXPECT_EQ(Controller().Tuning().name, "CarHatch");
    const glm::vec3 position = car.transform->Position();
    EXPECT_NEAR(position.x, data->aiSpawnPosition.x, 1e-3f);
    EXPECT_NEAR(position.z, data->aiSpawnPosition.z, 1e-2f);
    // Both vectors have length one, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(car.transform->Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);

    EXPECT_FALSE(Controller().CanControl());
    EXPECT_TRUE(Controller().IsExternallyDriven());
    EXPECT_TRUE(Controller().EngineRunning());
    EXPECT_EQ(Controller().OwnInputs().handbrake, 1.0f);
    const auto& carTemplate = *Engine::Templates::Find("CarHatch")->GetComponent<Engine::CarController>();
    // The volumes are compared with a fifth of the template's own, not with fixed numbers, so
    // retuning the car's sound does not break the test.
    EXPECT_FLOAT_EQ(Controller().IdleEngineVolume(), carTemplate.IdleEngineVolume() * 0.2f);
    EXPECT_FLOAT_EQ(Controller().MaxEngineVolume(), carTemplate.MaxEngineVolume() * 0.2f);

    const auto* sensor = world->GetPool<AICarComponent>().Get(Rival()).raycastView;
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(&sensor->GetSceneObject(), &car.transform->GetSceneObject());
    EXPECT_TRUE(sensor->Enabled());
    const auto* checker = car.transform->GetSceneObject().GetComponent<GameScene::CollisionCheckerView>();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetWorld(), world);

    // Held by its handbrake with its engine running while the countdown runs.
    Play(2.5f);
    ASSERT_FALSE(world->Filter<CountDownComponent>().IsEmpty());
    EXPECT_EQ(Controller().OwnInputs().handbrake, 1.0f);
    const glm::vec3 held = car.transform->Position();
    // Only x and z are compared, which leaves the car free to settle vertically on its wheels.
    EXPECT_LT(std::hypot(held.x - position.x, held.z - position.z), 0.05f);
}

TEST_F(RivalSceneTest, NoOtherGameTypeHasARival) {
    for (GameType type : {GameType::OneWay, GameType::TwoWay, GameType::TimeAttack, GameType::BombAttack}) {
        SCOPED_TRACE(static_cast<int>(type));
        Boot(type, 3, 2);
        EXPECT_EQ(Rival(), -1);
        EXPECT_TRUE(world->Filter<AICarComponent>().IsEmpty());
        // A sensor may be present on a root object as long as it is disabled; an enabled one would
        // mean something here drives like a rival.
        for (Engine::SceneObject* object : app.Scenes().ActiveScene().RootObjects()) {
            const auto* sensor = object->GetComponent<GameScene::AICarRaycastView>();
            EXPECT_TRUE(sensor == nullptr || !sensor->Enabled()) << object->Name();
        }
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));  // a fresh run next
        app.RunFrame();
    }
}

// An unknown id must not leave the duel without an opponent: the first car steps in, with a single
// warning that names the id.
TEST_F(RivalSceneTest, ARivalIdThatNamesNoCarDrivesTheFirstCar) {
    // Capturing starts before Boot because the warning is logged while the scene spawns the rival.
    Korvan::Testing::LogCapture log;
    Boot(GameType::Multiplayer, 3, 42);
    ASSERT_GE(Rival(), 0);
    EXPECT_EQ(Controller().Tuning().name, "CarCompact");
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("42"), std::string::npos) << log.Warnings()[0];
}

TEST_F(RivalSceneTest, ReleasedItDrivesOffAtFullThrottle) {
    Boot(GameType::Multiplayer, 3, 2);
    // Taken before the countdown runs, so the distance covers everything from the spawn onward.
    const float startZ = RivalCar().transform->Position().z;
    Release();
    Play(6.0f);
    EXPECT_GT(RivalCar().transform->Position().z - startZ, 40.0f);
    EXPECT_LT(std::abs(RivalCar().transform->Position().x), 5.0f);  // steered clear of the rails, still on the road
    EXPECT_EQ(Controller().OwnInputs().handbrake, 0.0f);  // nothing in its rays on an empty road
    EXPECT_GT(Controller().SpeedKmh(), 50.0f);
}

// Feeds the controller a known input after each frame and reads back what it was given. During a
// gear change or a gas cut both pedals must be zero; otherwise the throttle is full and the brake
// is passed on as 0.3.
TEST_F(RivalSceneTest, NeitherThrottleNorBrakeWhileShifting) {
    Boot(GameType::Multiplayer, 3, 2);
    Release();
    GameScene::AIInput input;
    input.brakeInput = 0.3f;
    int shifting = 0;
    for (int frame = 0; frame < 600; ++frame) {
        app.RunFrame();
        // Read after the frame and just before feeding, so the expectation and the feeding see the
        // same gearbox state.
        const bool changing = Controller().IsChangingGear() || Controller().IsCuttingGas();
        shifting += changing ? 1 : 0;
        GameScene::Systems::AICarMoveSystem::FeedCarController(Controller(), input);
        const Engine::CarInputs& own = Controller().OwnInputs();
        ASSERT_EQ(own.throttle, changing ? 0.0f : 1.0f) << frame;
        ASSERT_EQ(own.brake, changing ? 0.0f : 0.3f) << frame;
    }
    EXPECT_GT(shifting, 0) << "the rival never changed gear, so the rule was not exercised";
}

// Puts the rival off the road far behind the camera and follows the whole rescue: the reference is
// written, a second passes, and the car returns to the centre line with forward speed.
TEST_F(RivalSceneTest, ALostRivalRespawnsBehindTheCamera) {
    Boot(GameType::Multiplayer, 3, 2);
    Release();
    // Past both warm-ups: the player's holds back the rival's, which starts only after it.
    Play(4.5f);
    // Both cars' timers must have reached 2 before the rival is moved, or the wait measured below
    // would include what is left of a warm-up.
    for (int entity : world->Filter<RespawnComponent>()) ASSERT_GE(world->GetPool<RespawnComponent>().Get(entity).time, 2.0f);
    const Engine::Transform* camera = nullptr;
    for (int entity : world->Filter<CameraComponent>()) camera = world->GetPool<CameraComponent>().Get(entity).transform;
    ASSERT_NE(camera, nullptr);

    // Far behind the camera and off the road: lost.
    Engine::RigidBody& body = *RivalCar().rigidbody;
    body.SetPosition({12.0f, 0.5f, camera->Position().z - 100.0f});
    body.SetVelocity(glm::vec3(0.0f));
    app.RunFrame();
    // Held as a reference so that the last check sees the reset flag as it stands after the
    // respawn.
    auto& respawn = world->GetPool<RespawnComponent>().Get(Rival());
    // Written in the physics step, before the camera followed the player in this frame.
    EXPECT_NEAR(respawn.position, camera->Position().z - 30.0f, 1.0f);

    float cameraZ = 0.0f;
    int frames = 0;
    // The return shows as x dropping from 12 to within 0.5 of the centre line. The limit of 100
    // frames is twice the expected wait.
    while (std::abs(RivalCar().transform->Position().x) > 0.5f && frames < 100) {
        // Remembers the camera as it stood before the frame that brings the car back. With the
        // camera at 500 the reference is 470 and the car lands near 480.
        cameraZ = camera->Position().z;
        app.RunFrame();
        ++frames;
    }
    // One second of patience, then on the centre line 10 beyond the reference: 20 behind the camera.
    EXPECT_NEAR(frames, 50, 2);
    const glm::vec3 at = RivalCar().transform->Position();
    EXPECT_NEAR(at.z, cameraZ - 20.0f, 1.0f);
    EXPECT_NEAR(at.y, 2.0f, 0.1f);
    // The car comes back already rolling forward at about 20, although it was stopped when it was
    // moved away.
    EXPECT_NEAR(RivalCar().rigidbody->Velocity().z, 20.0f, 1.0f);
    EXPECT_EQ(respawn.reset, false);
}

// Pins the distance at which the reference appears to between 59 and 61 behind the camera. A car
// ahead of the camera gets none.
TEST_F(RivalSceneTest, TheRivalsReferenceFollowsTheCameraOnlyWhenFarBehind) {
    Boot(GameType::Multiplayer, 3, 2);
    Release();
    const Engine::Transform* camera = nullptr;
    for (int entity : world->Filter<CameraComponent>()) camera = world->GetPool<CameraComponent>().Get(entity).transform;
    ASSERT_NE(camera, nullptr);
    struct Case {
        float behindCamera;
        bool wantReference;
    };
    // With the camera at 200, a car at 139 gets the reference 170, while cars at 141 and 230 get
    // 0, which stands for no reference.
    for (const Case c : {Case{59.0f, false}, Case{61.0f, true}, Case{-30.0f, false}}) {
        SCOPED_TRACE(c.behindCamera);
        const Engine::Transform& car = *RivalCar().transform;
        // No frame runs inside the loop, so the camera stays put and the exact comparison below
        // can hold.
        const float cameraZ = camera->Position().z;
        // GetRespawnPosition reads only z; the sum is checked against the rule's own numbers.
        RivalCar().rigidbody->SetPosition({3.3f, 0.5f, cameraZ - c.behindCamera});
        const float reference = GameScene::Systems::AICarMoveSystem::GetRespawnPosition(car, *camera);
        EXPECT_EQ(reference, c.wantReference ? cameraZ - 30.0f : 0.0f);
    }
}

}
}


