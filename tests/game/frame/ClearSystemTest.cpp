/*
 * Checks that one run of ClearSystem takes its component type off the entities that carry it and
 * leaves other types alone. An entity that loses its last component this way dies, while one that
 * still carries something else lives on. The system is added to Systems, which runs it over the
 * World the test has filled.
 */
#include "game/frame/ClearSystem.h"
#include "game/frame/components/CollisionComponent.h"
#include "game/frame/components/ContinueGameComponent.h"
#include "game/frame/components/PlayerComponent.h"

#include <gtest/gtest.h>

using namespace Korvan::GameScene::Components;
using Korvan::Engine::Systems;
using Korvan::Engine::World;
using Korvan::GameScene::Systems::ClearSystem;

TEST(ClearSystem, EndsEveryMarkerAndOnlyThatType) {
    World world;
    Systems systems(world);
    systems.Add<ClearSystem<CollisionComponent>>();
    auto& collisions = world.GetPool<CollisionComponent>();
    auto& continues = world.GetPool<ContinueGameComponent>();
    auto& players = world.GetPool<PlayerComponent>();
    const int first = world.NewEntity();
    collisions.Add(first);
    const int second = world.NewEntity();
    collisions.Add(second);
    const int carrier = world.NewEntity();  // also carries another component: outlives the marker
    collisions.Add(carrier);
    players.Add(carrier);
    const int other = world.NewEntity();
    continues.Add(other);

    systems.Init();
    systems.Run();
    EXPECT_TRUE(world.Filter<CollisionComponent>().IsEmpty());
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.IsAlive(second));
    EXPECT_TRUE(world.IsAlive(carrier));
    EXPECT_TRUE(players.Has(carrier));
    EXPECT_TRUE(continues.Has(other));
    // carrier and other are left: four entities less the two that held nothing but the marker.
    EXPECT_EQ(world.AliveCount(), 2);
}

TEST(ClearSystem, TypeNoEntityCarriesIsANoOp) {
    World world;
    Systems systems(world);
    systems.Add<ClearSystem<ContinueGameComponent>>();
    const int player = world.NewEntity();
    world.GetPool<PlayerComponent>().Add(player);
    // Runs twice, so a pass that finds nothing must also leave the next one working.
    systems.Run();
    systems.Run();
    EXPECT_TRUE(world.IsAlive(player));
    EXPECT_EQ(world.AliveCount(), 1);
    EXPECT_TRUE(world.Filter<ContinueGameComponent>().IsEmpty());
}
