// The traffic of a real one-way run: it keeps around the player for minutes, and a crash into it
// ends the run after the half-second delay.
#include "content/GameSceneFixture.h"

#include "content/GameLaunch.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CollisionComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/UnbreakableComponent.h"

#include <cmath>

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using GameScene::Data::GameType;

class TrafficSceneTest : public GameSceneTest {
protected:
    ~TrafficSceneTest() override { GameLaunch::autopilot = false; }

    Engine::Transform& PlayerTransform() {
        return *world->GetPool<CarComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world)).transform;
    }
};

TEST_F(TrafficSceneTest, TrafficKeepsAroundThePlayerForMinutes) {
    // The bot drives as a player would; kept unbreakable so that a slip does not end the run.
    GameLaunch::autopilot = true;
    Boot(GameType::OneWay);
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    ASSERT_GE(player, 0);
    auto& cars = world->GetPool<TrafficCarComponent>();
    const float height = data->playerSpawnPosition.y;
    const float startZ = PlayerTransform().Position().z;

    for (int second = 1; second <= 240; ++second) {
        if (!world->GetPool<UnbreakableComponent>().Has(player)) world->GetPool<UnbreakableComponent>().Add(player);
        Play(1.0f);
        const float playerZ = PlayerTransform().Position().z;
        ASSERT_TRUE(std::isfinite(playerZ));
        int ahead = 0;
        for (int entity : world->Filter<TrafficCarComponent>()) {
            const TrafficCarComponent& car = cars.Get(entity);
            const glm::vec3 p = car.transform->Position();
            const glm::vec3 v = car.rigidbody->Velocity();
            SCOPED_TRACE(testing::Message() << "second " << second << ", " << car.transform->GetSceneObject().Name());
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(v.x) && std::isfinite(v.z));
            ASSERT_TRUE(std::isfinite(car.speed));
            EXPECT_NEAR(p.y, height, 1e-3f) << "neither flies nor sinks";
            EXPECT_LT(std::fabs(p.x), 5.6f) << "between the rails";
            // Left 50 behind, a car is recycled in the next step (once the countdown is over).
            if (second > 3) {
                EXPECT_GT(p.z - playerZ, -52.0f);
            }
            if (p.z > playerZ && p.z - playerZ < 450.0f) ++ahead;
        }
        // The spawn spreads cars up to 960 ahead; after a minute and a half most have been passed
        // and come round again to the stretch ahead.
        if (second >= 90) {
            EXPECT_GE(ahead, 8) << "traffic ahead to drive through, second " << second;
        }
    }
    EXPECT_GT(PlayerTransform().Position().z - startZ, 3000.0f) << "the player kept driving";
}

TEST_F(TrafficSceneTest, ACrashInAOneWayRunEndsItAfterHalfASecond) {
    Boot(GameType::OneWay);
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    Play(5.0f);  // the countdown is over and the car is rolling
    ASSERT_FALSE(world->GetPool<GameOverComponent>().Has(player));

    // A traffic car standing in the player's lane just ahead.
    const glm::vec3 at = PlayerTransform().Position();
    const int victim = *world->Filter<TrafficCarComponent>().begin();
    TrafficCarComponent& car = world->GetPool<TrafficCarComponent>().Get(victim);
    car.transform->SetPosition({at.x, data->playerSpawnPosition.y, at.z + 6.0f});
    car.rigidbody->SetVelocity(glm::vec3(0.0f));
    car.speed = 0.0f;

    int frames = 0;
    while (!world->GetPool<GameOverComponent>().Has(player) && frames < 250) {
        app.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(world->GetPool<GameOverComponent>().Has(player)) << "the crash was not seen";
    const GameOverComponent& gameOver = world->GetPool<GameOverComponent>().Get(player);
    EXPECT_TRUE(gameOver.canContinue);
    EXPECT_FALSE(gameOver.isWin.has_value());
    // 0.5 when added; the game-over rules may already have counted this frame off it.
    EXPECT_LE(gameOver.time, 0.5f);
    EXPECT_GE(gameOver.time, 0.5f - 0.02f - 1e-4f);
    EXPECT_TRUE(world->Filter<CollisionComponent>().IsEmpty()) << "the records last one update pass";
    EXPECT_TRUE(car.isCrash) << "the traffic car knows it was hit too";
}

}
}
