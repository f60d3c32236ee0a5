// The car controller on a built car template, in a headless scene on a flat test road.
#include "engine/scene/ScenePrelude.h"

#include "VehicleTestTrack.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Collision.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/ui/Screen.h"
#include "engine/vehicle/CarController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine::Testing {

namespace {
constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 9;
}

// Builds the car template and loads a scene with one road before the test body runs. Spawn then
// copies the template, so a change made to the template beforehand shows up in the copy.
class CarControllerTest : public SceneTest {
protected:
    CarControllerTest() {
        carTemplate = &Templates::Create("CarCompact");
        CarBuilder::Build(*carTemplate, ShippedTunings().Get("CarCompact"), kCarLayer);
        Load(1, [](Scene&) {
            SceneObject& road = CreateObject("Road");
            road.SetLayer(kRoadLayer);
            // The box is centred at y = -0.5 and is 1 high, so the road's surface lies at y = 0,
            // which the wheel height check relies on. It runs from z = -100 to 7900, long enough
            // for the 2000 frames at full throttle.
            road.AddComponent<BoxCollider>(glm::vec3(0, -0.5f, 3900), glm::vec3(40, 1, 8000));
        });
    }
    CarController& Spawn(glm::vec3 at = {0, 0.5f, 0}) {
        // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
        SceneObject& car = Instantiate(*carTemplate, at, glm::quat(1, 0, 0, 0));
        return *car.GetComponent<CarController>();
    }
    SceneObject* carTemplate = nullptr;
};

TEST_F(CarControllerTest, ACopyIsAWholeCarThatInheritsTheTemplatesTopSpeed) {
    carTemplate->GetComponent<CarController>()->SetMaxSpeed(150.0f);
    CarController& car = Spawn();
    EXPECT_FLOAT_EQ(car.MaxSpeed(), 150.0f);
    EXPECT_EQ(car.GetSceneObject().Layer(), kCarLayer);
    ASSERT_NE(car.GetVehicle(), nullptr);
    EXPECT_EQ(carTemplate->GetComponent<CarController>()->GetVehicle(), nullptr);
    app.RunFrames(50);
    EXPECT_EQ(car.GetVehicle()->WheelsInContact(), 4);
    // The visible wheels hang from the copy and sit on the road.
    Transform* wheel = car.GetTransform().Child(1);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetSceneObject().Name(), "WheelFL");
    // A wheel resting on the surface at y = 0 has its centre one radius above it.
    EXPECT_NEAR(wheel->Position().y, ShippedTunings().Get("CarCompact").wheelRadius, 0.03f);

    car.StartEngine();
    car.SetCanControl(true);
    car.InputRecord().throttle = 1.0f;
    app.RunFrames(50 * 40);
    // The accepted band is 142.5 to 153 km/h: the car must come close to its limit and may barely
    // pass it.
    EXPECT_GT(car.SpeedKmh(), 0.95f * 150.0f);
    EXPECT_LT(car.SpeedKmh(), 1.02f * 150.0f);
}

TEST_F(CarControllerTest, HeldByItsHandbrakeUntilTheFlagIsSet) {
    // What the player's spawn does, then the countdown, then the start.
    CarController& car = Spawn();
    car.SetCanControl(false);
    car.ResetInputRecord();
    car.Repair();
    // While the control flag is clear, the own handbrake is the one input that reaches the wheels,
    // so it holds the car although the record asks for full throttle.
    car.OwnInputs().handbrake = 1.0f;
    car.StartEngine();
    car.InputRecord().throttle = 1.0f;  // the stick pushed during the countdown
    app.RunFrames(150);
    EXPECT_NEAR(car.GetTransform().Position().z, 0.0f, 0.02f);
    EXPECT_TRUE(car.EngineRunning());
    EXPECT_GT(car.EngineVolume(), 0.0f);

    // Clearing the own inputs lets go of the handbrake, and resetting the record drops the
    // throttle pushed during the countdown. The new throttle has to be written after that reset,
    // which would wipe it.
    car.OwnInputs() = CarInputs{};
    car.ResetInputRecord();
    car.SetCanControl(true);
    car.InputRecord().throttle = 1.0f;
    app.RunFrames(100);
    EXPECT_GT(car.SpeedKmh(), 20.0f);
    EXPECT_FLOAT_EQ(car.WheelInputs().throttle, 1.0f);
    EXPECT_FLOAT_EQ(car.OwnInputs().throttle, 1.0f);  // copied from the record

    // Driven externally, the record no longer reaches the wheels.
    car.SetExternallyDriven(true);
    // The fourth field is the handbrake. The record still holds full throttle, and without the
    // external flag it would be copied over these values.
    car.OwnInputs() = CarInputs{0, 0, 0, 1, 0};
    app.RunFrames(150);
    EXPECT_FLOAT_EQ(car.WheelInputs().throttle, 0.0f);
    EXPECT_FLOAT_EQ(car.WheelInputs().handbrake, 1.0f);
    EXPECT_NEAR(car.SpeedKmh(), 0.0f, 0.5f);
}

TEST_F(CarControllerTest, HardImpactsDamageTheCarAndRepairClearsIt) {
    CarController& car = Spawn();
    const CarTuning& tuning = car.Tuning();
    // Impacts are fed in directly, with no physics step. Damage counts only the speed above the
    // threshold: half the threshold gives 0, and 10 over it gives 10 * damagePerImpactSpeed.
    Collision soft{nullptr, 0, glm::vec3(0.0f), tuning.damageImpactSpeed * 0.5f};
    car.OnCollisionEnter(soft);
    EXPECT_FLOAT_EQ(car.Damage(), 0.0f);
    Collision hard{nullptr, 0, glm::vec3(0.0f), tuning.damageImpactSpeed + 10.0f};
    car.OnCollisionEnter(hard);
    EXPECT_NEAR(car.Damage(), 10.0f * tuning.damagePerImpactSpeed, 1e-5f);
    // Damage adds up from hit to hit and stops at 1.
    for (int i = 0; i < 20; ++i) car.OnCollisionEnter(hard);
    EXPECT_FLOAT_EQ(car.Damage(), 1.0f);
    car.Repair();
    EXPECT_FLOAT_EQ(car.Damage(), 0.0f);
}

TEST_F(CarControllerTest, SoundLightsAndTheActivePlayerVehicle) {
    CarController& player = Spawn();
    CarController& rival = Spawn({5, 0.5f, 0});
    // Idle and maximum volume are both scaled, so the ratio of 0.2 holds wherever the engine's
    // volume lies between them.
    rival.SetIdleEngineVolume(rival.IdleEngineVolume() * 0.2f);
    rival.SetMaxEngineVolume(rival.MaxEngineVolume() * 0.2f);
    player.StartEngine();
    rival.StartEngine();
    app.RunFrames(10);
    EXPECT_NEAR(rival.EngineVolume(), 0.2f * player.EngineVolume(), 1e-4f);
    player.StopEngine();
    EXPECT_FLOAT_EQ(player.EngineVolume(), 0.0f);

    EXPECT_EQ(CarController::ActivePlayerVehicle(), nullptr);
    player.MakeActivePlayerVehicle();
    EXPECT_EQ(CarController::ActivePlayerVehicle(), &player);
    CarController::ActivePlayerVehicle()->SetHighBeams(true);
    EXPECT_TRUE(player.HighBeams());
    EXPECT_FALSE(rival.HighBeams());
    // A copy of the active car is not the active car; a destroyed active car is gone.
    SceneObject& copy = Instantiate(player.GetSceneObject(), {10, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(CarController::ActivePlayerVehicle(), &player);
    // The active car is reached through a static call, so it must read null once its car is gone.
    // The copy has a vehicle of its own and keeps it.
    Destroy(player.GetSceneObject());
    app.RunFrame();
    EXPECT_EQ(CarController::ActivePlayerVehicle(), nullptr);
    EXPECT_NE(copy.GetComponent<CarController>()->GetVehicle(), nullptr);
}

TEST_F(CarControllerTest, ABadMaximumSpeedIsRefused) {
    CarController& car = Spawn();
    const float before = car.MaxSpeed();
    car.SetMaxSpeed(-5.0f);
    // NaN fails every ordered comparison, so a plain test for values at or below zero would let it
    // through.
    car.SetMaxSpeed(NAN);
    EXPECT_FLOAT_EQ(car.MaxSpeed(), before);
}

}

namespace Korvan::Engine::Testing {

TEST_F(CarControllerTest, TheVisibleWheelsSpinWithTheCarAndOnlyTheFrontOnesSteer) {
    // The wheels are drawn parts: they only turn where frames are drawn.
    struct Drawn {
        Drawn() { Screen::SetDrawn(true); }
        // Restores the flag on every way out of the test, including the early return of a failed
        // ASSERT.
        ~Drawn() { Screen::SetDrawn(false); }
    } drawn;
    CarController& car = Spawn();
    app.RunFrames(50);
    Transform& body = car.GetTransform();
    Transform* front = body.Child(1);
    Transform* rear = body.Child(3);
    ASSERT_EQ(front->GetSceneObject().Name(), "WheelFL");
    ASSERT_EQ(rear->GetSceneObject().Name(), "WheelRL");
    // At rest the wheels' own x is the car's: the rims are drawn facing out along it.
    EXPECT_GT(glm::dot(front->Right(), body.Right()), 0.999f);
    // Spinning turns a wheel about its own x and leaves this dot product at 1, while steering
    // lowers it. The limit of 0.999 allows about 2.6 degrees.
    EXPECT_GT(glm::dot(rear->Right(), body.Right()), 0.999f);

    car.StartEngine();
    car.SetCanControl(true);
    car.InputRecord().throttle = 1.0f;
    car.InputRecord().steering = 1.0f;
    app.RunFrames(60);
    ASSERT_GT(car.SpeedKmh(), 10.0f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float frontTurn = glm::degrees(std::acos(std::clamp(glm::dot(front->Right(), body.Right()), -1.0f, 1.0f)));
    EXPECT_GT(frontTurn, 3.0f) << "the front wheels steer";
    EXPECT_GT(glm::dot(rear->Right(), body.Right()), 0.999f) << "the rear wheels only spin";
    int turned = 0;
    for (int i = 0; i < 10; ++i) {
        // Taken in the car's frame, so that the body's own turning does not count as wheel spin.
        const glm::vec3 before = glm::inverse(body.Rotation()) * rear->Up();
        app.RunFrames(1);
        const glm::vec3 after = glm::inverse(body.Rotation()) * rear->Up();
        // A dot product below 0.9999 means the wheel turned by more than about 0.8 degrees in this
        // frame.
        turned += glm::dot(before, after) < 0.9999f ? 1 : 0;
    }
    EXPECT_GE(turned, 5) << "the wheels roll as the car moves";
}

}
