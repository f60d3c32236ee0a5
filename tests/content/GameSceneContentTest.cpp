/*
 * Boots the game scene directly, without the menu, runs it for 120 frames and then inspects the
 * outcome through the Startup object: the run's settings, the camera, the road pool and both spawn
 * points.
 */
#include "content/RegisterScenes.h"

#include "common/SceneIndexes.h"
#include "engine/app/Application.h"
#include "engine/ecs/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"

#include "support/SeededRandom.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Korvan;

TEST(GameSceneContent, BootsHeadlessAndRuns) {
    Testing::SeededRandom seeded;
    // Declared before the application, so the temporary directory is in place when that starts and
    // is destroyed after it.
    Testing::TempDataDir dataDir;
    Engine::Application app;
    Content::RegisterScenes(app.Scenes());
    const int game = static_cast<int>(Common::SceneIndexes::Game);
    ASSERT_TRUE(app.Scenes().IsRegistered(game));
    EXPECT_EQ(app.Scenes().SceneName(game), "Game");

    app.Scenes().LoadScene(game);
    app.RunFrames(120);
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Game");

    const auto found = app.Scenes().Find("Startup");
    ASSERT_EQ(found.size(), 1u);
    const auto* startup = found[0]->GetComponent<GameScene::Startup>();
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetWorld(), nullptr);
    const GameScene::Data::SceneData& data = *startup->GetSceneData();
    // Started without the menu: a one-way run with car 1 for both cars.
    EXPECT_EQ(data.gameType, GameScene::Data::GameType::OneWay);
    // The fixtures that change GameSceneParameters put these values back in their destructors, so
    // nothing is set here first.
    EXPECT_EQ(data.carSelectedId, 1);
    EXPECT_EQ(data.aiSelectedId, 1);
    ASSERT_NE(data.camera, nullptr);
    // Compares addresses, so a second object of the same name would not do.
    EXPECT_EQ(&data.camera->GetSceneObject(), app.Scenes().Find("Camera").at(0));
    EXPECT_EQ(data.roadPoolSize, 10);
    // Both cars start on the lanes, ahead of the road's start at the origin.
    for (const glm::vec3& spawn : {data.playerSpawnPosition, data.aiSpawnPosition}) {
        EXPECT_GT(spawn.z, 0.0f);
        // The small margin absorbs float rounding for a car placed exactly 3.3 to either side.
        EXPECT_LE(std::fabs(spawn.x), 3.3f + 1e-4f);
    }
    EXPECT_NE(data.playerSpawnPosition.x, data.aiSpawnPosition.x) << "side by side, not on top of each other";
    Engine::Templates::Clear();
}
