#pragma once
// A world with a player entity and the scene data, for stepping the run rules frame by frame.
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene::Systems::Testing {

class RunRulesTest : public ::testing::Test {
protected:
    RunRulesTest() {
        player = world.NewEntity();
        world.GetPool<PlayerComponent>().Add(player);
        world.GetPool<CarComponent>().Add(player);
        GameplayInfoComponent& info = world.GetPool<GameplayInfoComponent>().Add(player);
        info.timeAttack = data.timeAttack;
        info.bomb = 1.0f;
    }
    ~RunRulesTest() override { Engine::Time::Reset(); }

    // One frame of deltaTime seconds (scaled by the time scale, as the frame loop does).
    void Frame(float deltaTime = 0.02f) {
        Engine::Time::BeginFrame(deltaTime);
        systems.Run();
    }

    GameplayInfoComponent& Info() { return world.GetPool<GameplayInfoComponent>().Get(player); }
    bool Over() { return world.GetPool<GameOverComponent>().Has(player); }
    GameOverComponent& GameOver() { return world.GetPool<GameOverComponent>().Get(player); }
    void Collide(int count) {
        for (int i = 0; i < count; ++i) world.GetPool<CollisionComponent>().Add(world.NewEntity());
    }

    Engine::Application app;
    Engine::World world;
    SceneData data;
    Engine::Systems systems{world, &data};
    int player = 0;
};

}
