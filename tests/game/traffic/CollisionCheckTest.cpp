/*
 * Follows a contact from the physics callback to its effect on the run. The player's view turns a
 * contact on a watched layer into a CollisionComponent record, CollisionCheckSystem turns records
 * into a GameOverComponent according to the game type, and the clear that runs after it drops
 * them. The tests call the callbacks directly instead of simulating physics. Traffic cars take a
 * separate path: their view writes the crash flag straight into the component pool.
 */
#include "game/traffic/CollisionCheckSystem.h"
#include "game/traffic/CollisionCheckerView.h"
#include "game/traffic/TrafficCarView.h"

#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/ClearSystem.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene::Systems {
namespace {

// Layer indices, not bit masks; LayerMask::Of makes the mask from an index.
constexpr int kRoad = 8, kTraffic = 9, kPlayer = 10;

class CollisionCheckTest : public ::testing::Test {
protected:
    CollisionCheckTest() {
        checker = &Engine::CreateObject("Player").AddComponent<CollisionCheckerView>();
        checker->_layerMask = Engine::LayerMask::Of(kTraffic);
        checker->SetWorld(&world);
        player = world.NewEntity();
        world.GetPool<CarComponent>().Add(player);
        world.GetPool<PlayerComponent>().Add(player);
        systems.Add<CollisionCheckSystem>();
        // Must come after the check, or the records would be gone before it could read them.
        systems.Add<ClearSystem<CollisionComponent>>();
        systems.Init();
    }

    // The contact carries no object, so the view has to decide by the layer alone.
    void Touch(int layer) { checker->OnCollisionEnter({nullptr, layer}); }

    Engine::Application app;
    Engine::World world;
    SceneData data;
    Engine::Systems systems{world, &data};
    CollisionCheckerView* checker = nullptr;
    int player = 0;
};

TEST_F(CollisionCheckTest, OnlyWatchedLayersMakeRecordsOneEachContact) {
    Touch(kRoad);
    EXPECT_TRUE(world.Filter<CollisionComponent>().IsEmpty()) << "the road is not in the mask";
    Touch(kTraffic);
    Touch(kTraffic);
    // No pass has run since the contacts, so the records are still there to be counted.
    EXPECT_EQ(world.Filter<CollisionComponent>().Count(), 2);

    // A view not yet given a world records nothing (a template, a car in the showroom).
    checker->SetWorld(nullptr);
    Touch(kTraffic);
    EXPECT_EQ(world.Filter<CollisionComponent>().Count(), 2);
}

TEST_F(CollisionCheckTest, ACrashEndsOnlyTheOneWayAndTwoWayRuns) {
    struct Case {
        GameType type;
        bool ends;
    };
    const Case cases[] = {{GameType::OneWay, true},      {GameType::TwoWay, true},
                          {GameType::TimeAttack, false}, {GameType::BombAttack, false},
                          {GameType::Multiplayer, false}};
    auto& gameOvers = world.GetPool<GameOverComponent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // An end left by the previous case would make the check for the next type meaningless.
        gameOvers.Del(player);
        data.gameType = c.type;
        // Two contacts in one frame: one end of the run.
        Touch(kTraffic);
        Touch(kTraffic);
        systems.Run();
        ASSERT_EQ(gameOvers.Has(player), c.ends);
        if (c.ends) {
            // Unlike a run that ends on time or by the bomb, a crash leaves the continue open.
            EXPECT_TRUE(gameOvers.Get(player).canContinue);
            EXPECT_EQ(gameOvers.Get(player).time, 0.5f);
            EXPECT_FALSE(gameOvers.Get(player).isWin.has_value());
        }
        EXPECT_TRUE(world.Filter<CollisionComponent>().IsEmpty()) << "records last one pass";
    }
}

TEST_F(CollisionCheckTest, AnEndingOrProtectedRunIsLeftAlone) {
    auto& gameOvers = world.GetPool<GameOverComponent>();
    // Differs from the 0.5 that a new crash writes, so a restarted delay would show.
    gameOvers.Add(player).time = 0.2f;
    Touch(kTraffic);
    systems.Run();
    EXPECT_EQ(gameOvers.Get(player).time, 0.2f) << "the delay already counting is not restarted";

    gameOvers.Del(player);
    world.GetPool<UnbreakableComponent>().Add(player);
    Touch(kTraffic);
    systems.Run();
    EXPECT_FALSE(gameOvers.Has(player));
    // The record of a contact during protection is gone, so it cannot end the run later.
    world.GetPool<UnbreakableComponent>().Del(player);
    // Protection is off and nothing has touched the car since, so a record that had outlived its
    // pass would end the run here.
    systems.Run();
    EXPECT_FALSE(gameOvers.Has(player));
}

TEST(TrafficCarViewTest, MarksItsCarCrashedOnTheCrashingLayersOnly) {
    Engine::Application app;
    Engine::World world;
    auto& pool = world.GetPool<TrafficCarComponent>();
    const int entity = world.NewEntity();
    pool.Add(entity);
    auto& view = Engine::CreateObject("Car").AddComponent<TrafficCarView>();
    view.collisionMask = Engine::LayerMask::Of(kPlayer);
    // The layer matches the mask, so the pool not yet being set is what must stop the write.
    view.OnCollisionEnter({nullptr, kPlayer});  // before spawn wires it: nothing to mark
    view.trafficCarPool = &pool;
    view.trafficCarEntity = entity;

    view.OnCollisionEnter({nullptr, kTraffic});
    view.OnCollisionEnter({nullptr, kRoad});
    EXPECT_FALSE(pool.Get(entity).isCrash) << "other traffic and the road do not crash it";
    // Layer 42 gives 42 % 32 = 10, the player's layer. Without the modulo, shifting a 32-bit value
    // by 42 would be undefined in C++.
    view.OnCollisionEnter({nullptr, kPlayer + 32});  // layers count modulo 32
    EXPECT_TRUE(pool.Get(entity).isCrash);
}

}
}
