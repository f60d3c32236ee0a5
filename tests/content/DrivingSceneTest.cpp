// The one-way run as a whole: the traffic is a real hazard, and the cars sit where the rules put them.
#include "content/GameSceneFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/TrafficCarComponent.h"

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using GameScene::Data::GameType;

class DrivingSceneTest : public GameSceneTest {};

// Traffic is placed at the player's spawn height; a car whose box reached into the asphalt would
// catch on the front edge of the next road piece and stop dead in its lane.
TEST_F(DrivingSceneTest, TrafficFloatsClearOfTheRoadAtTheHeightItIsPlaced) {
    Boot(GameType::OneWay);
    auto& cars = world->GetPool<TrafficCarComponent>();
    ASSERT_EQ(world->Filter<TrafficCarComponent>().Count(), 24);
    for (int entity : world->Filter<TrafficCarComponent>()) {
        const Engine::Transform& car = *cars.Get(entity).transform;
        const auto* box = car.GetSceneObject().GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float bottom = car.Position().y + box->Center().y - box->Size().y * 0.5f;
        EXPECT_GT(bottom, 0.05f) << car.GetSceneObject().Name();
        EXPECT_NEAR(car.Position().y, data->playerSpawnPosition.y, 1e-4f);
    }
    // Past several road seams: no traffic car has been stopped by one.
    Play(12.0f);
    for (int entity : world->Filter<TrafficCarComponent>()) {
        const TrafficCarComponent& car = cars.Get(entity);
        if (car.isCrash) continue;
        EXPECT_GT(car.rigidbody->Velocity().z, 2.0f) << car.transform->GetSceneObject().Name() << " at z "
                                                     << car.transform->Position().z;
    }
}

TEST_F(DrivingSceneTest, WithNoInputAOneWayRunEndsInACrashWithinAFewMinutes) {
    Boot(GameType::OneWay);
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    ASSERT_GE(player, 0);
    int frames = 0;
    while (!world->GetPool<GameOverComponent>().Has(player) && frames < 180 * 50) {
        app.RunFrame();
        ++frames;
    }
    EXPECT_TRUE(world->GetPool<GameOverComponent>().Has(player)) << "still driving after three minutes";
    EXPECT_GT(frames, 10 * 50) << "a crash in the first seconds means the start itself is unsafe";
}

TEST_F(DrivingSceneTest, ARequestedRespawnPutsThePlayerOnTheCentreLineAndLaunchesIt) {
    Boot(GameType::TimeAttack);
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    ASSERT_GE(player, 0);
    auto& respawn = world->GetPool<RespawnComponent>().Get(player);
    Play(2.5f);  // inside the countdown the respawn does nothing, not even its warm-up
    EXPECT_EQ(respawn.time, 0.0f);
    Play(3.5f);  // the rest of the countdown, then the warm-up
    ASSERT_GE(respawn.time, 2.0f);
    const CarComponent& car = world->GetPool<CarComponent>().Get(player);
    car.rigidbody->SetPosition({2.5f, 0.1f, car.transform->Position().z});
    car.rigidbody->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    app.RunFrame();
    const float z = car.transform->Position().z;
    respawn.reset = true;
    // The respawn runs in the update pass, after this frame's physics step has moved the car on.
    app.RunFrame();
    EXPECT_FALSE(respawn.reset);
    const glm::vec3 at = car.transform->Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_NEAR(at.z, z + 10.0f, 1.0f);
    EXPECT_NEAR(glm::dot(car.transform->Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    EXPECT_EQ(car.rigidbody->Velocity(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(car.rigidbody->AngularVelocity(), glm::vec3(0.0f));
    // Launched, it lands and drives on: healthy again, no second respawn.
    Play(2.0f);
    EXPECT_EQ(respawn.delayTime, 0.0f);
    EXPECT_GT(car.transform->Position().z, at.z + 20.0f);
    EXPECT_LT(std::abs(car.transform->Position().y), 0.5f);
}

}
}
