/*
 * Lets three oncoming cars run for 25 seconds on a two-way road and checks that one cruises freely
 * while another stops behind a broken-down car. The fixture sets the game type, builds the
 * templates, lays two lanes and has TrafficCarInitSystem make the cars. No ECS system runs after
 * that, so what moves the cars is on the cars themselves. The test only places them, marks one as
 * crashed and reads positions and velocities at the end.
 */
#include "content/TrafficContent.h"
#include "game/traffic/TwoWayCruise.h"

#include "content/GameLayers.h"
#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarInitSystem.h"
#include "support/SeededRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvan::Content {
namespace {

using GameScene::Components::TrafficCarComponent;
using GameScene::Data::GameType;

constexpr float kHeight = 0.1f;  // m, the traffic's origin above the road

// Oncoming traffic on the two-way road, where only this content moves it.
class TwoWayCruiseTest : public ::testing::Test {
protected:
    TwoWayCruiseTest() {
        // Must come before the cars are made: a copy's cruise is enabled only when the game type
        // is two-way.
        GameScene::GameSceneParameters::gameType = GameType::TwoWay;
        Engine::Physics::SetCollisionMatrix(GameLayers::Matrix());
        // Only a local: the scene data takes over the template pointers it needs, and the
        // templates themselves stay until the destructor clears them.
        GameScene::Startup startup;
        TrafficContent::Build(startup, kHeight);
        for (float x : {-3.3f, -1.1f}) {
            Engine::SceneObject& marker = Engine::CreateObject("Lane");
            marker.GetTransform().SetPosition({x, 0.0f, 0.0f});
            auto& line = marker.AddComponent<GameScene::RoadLineView>();
            // Both lanes lie on the same side, and the test counts on cars made there to face -z.
            line.side = 1;
            data.roadLines.push_back(&line);
        }
        data.gameType = GameType::TwoWay;
        data.playerSpawnPosition = {0.0f, kHeight, 0.0f};
        data.trafficCars = {startup._trafficCars[0], startup._trafficCars[1], startup._trafficCars[2]};
        init.Add<GameScene::Systems::TrafficCarInitSystem>();
        init.Init();
        // Collected after Init, and no traffic car is added later, so these pointers into the pool
        // hold for the whole test.
        for (int entity : world.Filter<TrafficCarComponent>()) cars.push_back(&world.GetPool<TrafficCarComponent>().Get(entity));
    }
    ~TwoWayCruiseTest() override {
        GameScene::GameSceneParameters::gameType = GameType::OneWay;
        Engine::Templates::Clear();
    }

    Korvan::Testing::SeededRandom seeded;
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World world;
    GameScene::Data::SceneData data;
    Engine::Systems init{world, &data};
    std::vector<TrafficCarComponent*> cars;  // lanes 0, 1, 0
};

TEST_F(TwoWayCruiseTest, OncomingCarsDriveTheirWayAndPullUpBehindAStandingOne) {
    ASSERT_EQ(cars.size(), 3u);
    // Car 0 has broken down ahead (toward -z) of car 2 in the same lane; car 1 has its lane to itself.
    cars[0]->transform->SetPosition({-3.3f, kHeight, 0.0f});
    // Set by hand, so the car stands as a crashed one without any collision having happened.
    cars[0]->isCrash = true;
    cars[2]->transform->SetPosition({-3.3f, kHeight, 150.0f});
    cars[1]->transform->SetPosition({-1.1f, kHeight, 150.0f});
    // 1250 frames at 50 a second, 25 s. To end less than 20 m behind, car 2 has to cover more than
    // 130 of its 150 m, over 5.2 m/s on average.
    app.RunFrames(50 * 25);

    const auto& free = *cars[1]->transform->GetSceneObject().GetComponent<GameScene::TwoWayCruise>();
    ASSERT_TRUE(free.Enabled());
    const glm::vec3 v = cars[1]->rigidbody->Velocity();
    // Compared with this car's own speed, since the cruise speed is a value within a range and not
    // one constant.
    EXPECT_NEAR(v.z, -free.Speed(), 0.05f) << "cruising toward -z, the way it faces";
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);

    // An exact comparison on purpose: the slightest push would move the car off 0.
    EXPECT_EQ(cars[0]->transform->Position().z, 0.0f) << "never rammed";
    // Taken between the cars' origins, not from bumper to bumper. It is positive while car 2 is
    // still on the +z side.
    const float gap = cars[2]->transform->Position().z - cars[0]->transform->Position().z;
    EXPECT_GT(gap, 10.0f);
    EXPECT_LT(gap, 20.0f) << "it waits close behind";
    EXPECT_NEAR(cars[2]->rigidbody->Velocity().z, 0.0f, 0.1f);
}

}
}
