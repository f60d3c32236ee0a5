/*
 * Rams a heavy box into a traffic car under physics, once per game type, and records how far the
 * struck car turns, slides, rises and tilts in three seconds. TrafficCarInitSystem makes the car
 * from SceneData, so lanes, spawn position and template list must be filled in before init.Init().
 * The move and lane change systems run from a behaviour's FixedUpdate, and so act on the car
 * during the same frames as the physics. The loop only gathers the extremes; the limits are
 * checked once at the end.
 */
#include "content/GameLayers.h"
#include "content/TrafficContent.h"

#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/Startup.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarInitSystem.h"
#include "game/traffic/TrafficCarLineChangeSystem.h"
#include "game/traffic/TrafficCarMoveSystem.h"
#include "support/SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Korvan::Content {
namespace {

constexpr float kOriginHeight = 0.1f;  // m, as the game scene holds traffic

using namespace GameScene::Components;

// Carries a callback into the engine's fixed step, so a test can run ECS systems there without the
// game's own scene. onFixed must be set before the first frame: calling an empty std::function
// throws.
class Driver final : public Engine::BehaviourOf<Driver> {
public:
    void FixedUpdate() override { onFixed(); }
    static void Fields(auto& field) { field(&Self::onFixed); }
    std::function<void()> onFixed;
};

// A driven car rams a traffic car from behind, off-centre, as happens when a lane change goes wrong.
class TrafficHitTest : public ::testing::TestWithParam<GameScene::Data::GameType> {
protected:
    // Game type and templates are global, so they are reset here, while the application and world
    // members still exist.
    ~TrafficHitTest() override {
        GameScene::GameSceneParameters::gameType = GameScene::Data::GameType::OneWay;
        Engine::Templates::Clear();
    }

    Korvan::Testing::SeededRandom seeded;
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World world;
    GameScene::Data::SceneData data;
    // Both system groups take the world and the address of data, so they are declared after them
    // and destroyed before them. The address is taken while data is still empty; the test fills it
    // in before Init.
    Engine::Systems init{world, &data};
    Engine::Systems fixed{world, &data};
};

TEST_P(TrafficHitTest, AHitCarSpinsAndSlidesButNeverFliesOrSinks) {
    Engine::Physics::SetCollisionMatrix(GameLayers::Matrix());
    GameScene::Startup startup;
    GameScene::GameSceneParameters::gameType = GetParam();
    TrafficContent::Build(startup, kOriginHeight);
    for (float x : {-1.1f, 1.1f}) {
        Engine::SceneObject& marker = Engine::CreateObject("Lane");
        marker.GetTransform().SetPosition({x, 0.0f, 0.0f});
        data.roadLines.push_back(&marker.AddComponent<GameScene::RoadLineView>());
    }
    data.gameType = GetParam();
    data.playerSpawnPosition = {1.1f, kOriginHeight, -1000.0f};
    data.trafficCars = {startup._trafficCars[0]};  // a saloon
    init.Add<GameScene::Systems::TrafficCarInitSystem>();
    init.Init();
    fixed.Add<GameScene::Systems::TrafficCarMoveSystem>();
    fixed.Add<GameScene::Systems::TrafficCarLineChangeSystem>();
    fixed.Init();
    Engine::CreateObject("Driver").AddComponent<Driver>().onFixed = [this] { fixed.Run(); };

    // Valid only after init.Init() has made the traffic car: an empty filter would have no first
    // entity to dereference.
    const int entity = *world.Filter<TrafficCarComponent>().begin();
    TrafficCarComponent& traffic = world.GetPool<TrafficCarComponent>().Get(entity);
    traffic.transform->SetPosition({-1.1f, kOriginHeight, 0.0f});
    // The speed field and the body's velocity are given the same value, so the car is already at
    // its pace when the first step runs.
    traffic.speed = 15.0f;
    traffic.rigidbody->SetVelocity({0.0f, 0.0f, 15.0f});

    // The driven car: a heavy box on the player's layer, 35 m/s, its right half on the car's left half.
    Engine::SceneObject& player = Engine::CreateObject("Player");
    player.SetLayer(GameLayers::Player);
    // The box is 1.8 wide, so it spans x from -2.8 to -1.0, against a car centred on -1.1. Pushing
    // 0.8 m off the centre line is what turns the car. The box's nose starts at z = -9.85 and
    // gains 20 m/s at the starting speeds, so they meet within half a second.
    player.GetTransform().SetPosition({-1.9f, kOriginHeight, -12.0f});
    Engine::BodySettings body;
    body.mass = 1300.0f;
    body.useGravity = false;
    // With gravity off and height frozen the box keeps level with the car, so the blow comes from
    // behind and not from above or below.
    body.freezePosition = {false, true, false};
    // At 35 m/s the box moves 0.7 m in each 0.02 s step.
    body.continuousCollision = true;
    auto& playerBody = player.AddComponent<Engine::RigidBody>(body);
    player.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(1.8f, 1.2f, 4.3f));
    playerBody.SetVelocity({0.0f, 0.0f, 35.0f});
    const int playerEntity = world.NewEntity();
    auto& car = world.GetPool<CarComponent>().Add(playerEntity);
    car.transform = &player.GetTransform();
    car.rigidbody = &playerBody;
    world.GetPool<PlayerComponent>().Add(playerEntity);

    float maxYaw = 0.0f, maxSideways = 0.0f, maxHeightError = 0.0f, maxTilt = 0.0f;
    bool allFinite = true;
    for (int step = 0; step < 150; ++step) {  // 3 s
        app.RunFrame();
        const glm::vec3 p = traffic.transform->Position();
        const glm::vec3 up = traffic.transform->Up();
        // remainder folds the angle into -180 to 180 before the sign is dropped: 358 degrees
        // becomes -2 and counts as 2, not as a spin.
        const float yaw = std::fabs(std::remainder(Engine::Transform::ToEuler(traffic.transform->Rotation()).y, 360.0f));
        // Kept as a flag of its own because std::max(old, NaN) returns the old value, so a NaN yaw
        // or x would never show in the maxima.
        allFinite = allFinite && std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(yaw);
        maxYaw = std::max(maxYaw, yaw);
        // The car starts at x = -1.1, so adding 1.1 gives its distance from the start to either
        // side.
        maxSideways = std::max(maxSideways, std::fabs(p.x + 1.1f));
        maxHeightError = std::max(maxHeightError, std::fabs(p.y - kOriginHeight));
        // The y of the car's up vector is the cosine of its tilt. Rounding can take it slightly
        // past 1, where acos gives NaN, hence the clamp.
        maxTilt = std::max(maxTilt, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
    }
    EXPECT_TRUE(traffic.isCrash) << "the driven car's layer crashes it";
    EXPECT_TRUE(allFinite);
    EXPECT_GT(maxYaw, 5.0f) << "it spins";
    // The crash stop holds a hit car every step; the cruise of the other types lets it slide off
    // slowly, while on the two-way road only the blow itself moves it.
    const bool cruises = GetParam() != GameScene::Data::GameType::TwoWay;
    EXPECT_GT(maxSideways, cruises ? 0.4f : 0.05f) << "and is pushed aside";
    EXPECT_LT(maxHeightError, 1e-3f) << "it neither flies nor sinks";
    EXPECT_LT(maxTilt, 0.5f) << "nor rolls over";
}

// Each type runs as a test of its own with a fresh fixture, so no crashed car or world carries
// over to the next.
INSTANTIATE_TEST_SUITE_P(Types, TrafficHitTest,
                         ::testing::Values(GameScene::Data::GameType::OneWay, GameScene::Data::GameType::TwoWay,
                                           GameScene::Data::GameType::TimeAttack));

}
}
