// Moving the whole world back toward the origin: objects, bodies and a driving car's wheels.
#include "engine/scene/ScenePrelude.h"

#include "../vehicle/VehicleTestTrack.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"
#include "engine/ui/Screen.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/CarController.h"

namespace Korvan::Engine::Testing {

namespace {
constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 9;
// Subtracting 4096 from a float between 2048 and 8192 leaves no rounding error, and the car and
// the post both have a z in that range. This is what permits the exact comparisons below.
constexpr glm::vec3 kShift{0.0f, 0.0f, -4096.0f};
}

// A car under full throttle on a long road, started far from the origin, with a post beside it as
// a second thing to move.
class WorldOriginTest : public SceneTest {
protected:
    WorldOriginTest() {
        carTemplate = &Templates::Create("CarCompact");
        // The template is built before the scene loads, and the car is made from it afterwards so
        // that it belongs to the loaded scene.
        CarBuilder::Build(*carTemplate, ShippedTunings().Get("CarCompact"), kCarLayer);
        Load(1, [this](Scene&) {
            SceneObject& road = CreateObject("Road");
            road.SetLayer(kRoadLayer);
            // The road must reach well past z = 4100, where the car starts.
            road.AddComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 30000));
            post = &CreateObject("Post");
            post->SetLayer(kRoadLayer);
            post->GetTransform().SetPosition({10, 0, 5000});
            post->AddComponent<BoxCollider>(glm::vec3(0, 1, 0), glm::vec3(1, 2, 1));
        });
        car = Instantiate(*carTemplate, {0, 0.5f, 4100}, glm::quat(1, 0, 0, 0)).GetComponent<CarController>();
        car->StartEngine();
        car->SetCanControl(true);
        car->InputRecord().throttle = 1.0f;
    }
    // Child 0 is not a wheel; wheels 0 to 3 are children 1 to 4.
    Transform& Wheel(int i) { return *car->GetTransform().Child(static_cast<std::size_t>(1 + i)); }

    SceneObject* carTemplate = nullptr;
    SceneObject* post = nullptr;
    CarController* car = nullptr;
};

TEST_F(WorldOriginTest, EverythingMovesTogetherAndTheCarDrivesOnUndisturbed) {
    // As in a window, so that the wheels are placed every frame.
    struct Drawn {
        // The destructor resets the flag even when the ASSERT below leaves the test early.
        Drawn() { Screen::SetDrawn(true); }
        ~Drawn() { Screen::SetDrawn(false); }
    } drawn;
    app.RunFrames(100);
    const auto* body = car->GetSceneObject().GetComponent<RigidBody>();
    const glm::vec3 at = car->GetTransform().Position();
    const glm::vec3 velocity = body->Velocity();
    const float speed = car->SpeedKmh();
    glm::vec3 wheels[4];
    for (int i = 0; i < 4; ++i) wheels[i] = Wheel(i).Position();
    ASSERT_GT(speed, 20.0f);

    // A move made by code just before the shift is still carried out, from its shifted place.
    post->GetTransform().SetPosition({-10, 0, 4200});
    WorldOrigin::Shift(kShift);
    EXPECT_EQ(WorldOrigin::Offset(), glm::dvec3(kShift));
    EXPECT_EQ(car->GetTransform().Position(), at + kShift) << "a power of two moves a float exactly";
    EXPECT_EQ(post->GetTransform().Position(), glm::vec3(-10, 0, 4200) + kShift);
    // Velocity is a direction and not a place, so the shift must not touch it.
    EXPECT_EQ(body->Velocity(), velocity);
    // The wheels are drawn from the vehicle's own world points, which moved before the next step.
    car->Update();
    // No frame runs between the shift and this check, so driving cannot account for a difference.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(Wheel(i).Position(), wheels[i] + kShift), 0.0f, 1e-3f) << "wheel " << i;
    }

    app.RunFrame();
    // One fixed step lasts 0.02 s. The tolerance leaves room for the speed gained in it: at 10
    // m/s² that is about 0.004 m.
    EXPECT_NEAR(glm::distance(car->GetTransform().Position(), at + kShift + velocity * 0.02f), 0.0f, 0.01f)
        << "one step on from the shifted place, not from the old one";
    // The ray comes down at z = 4200 - 4096 = 104. Had the post's collider not followed, the road
    // below would be hit instead.
    const auto hit = Physics::Raycast({-10, 5, 4200 + kShift.z}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, post);
    app.RunFrames(50);
    EXPECT_EQ(car->GetVehicle()->WheelsInContact(), 4);
    EXPECT_GT(car->SpeedKmh(), speed) << "still speeding up on the road it stands on";

    WorldOrigin::Shift(kShift);
    // Offsets add up over shifts, here to z = -8192.
    EXPECT_EQ(WorldOrigin::Offset(), 2.0 * glm::dvec3(kShift));
    Load(2, [](Scene&) {});
    EXPECT_EQ(WorldOrigin::Offset(), glm::dvec3(0.0)) << "a new scene starts at its own origin";
}

}
