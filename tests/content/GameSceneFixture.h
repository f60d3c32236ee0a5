#pragma once
// Boots the real game scene as the binary does: the catalogue's car templates, the records in a
// temporary data directory, GameSceneParameters, then scene 2 and its first frame.
#include "common/SceneIndexes.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "console/GameSceneProbe.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvan::Content::Testing {

class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        Engine::Prefs::Reload();  // this test's own preferences, not the last test's
    }
    ~GameSceneTest() override {
        GameScene::GameSceneParameters::gameType = GameScene::Data::GameType::OneWay;
        GameScene::GameSceneParameters::carSelectedId = 1;
        GameScene::GameSceneParameters::secondCarSelectedId = 1;
        Engine::Templates::Clear();
        Engine::Paths::Reset();
        Engine::Prefs::Reload();
    }

    void Boot(GameScene::Data::GameType type, int car = 1, int rival = 1) {
        Common::Stores::PlayerCars catalogue;
        std::string error;
        ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        RegisterScenes(app.Scenes());
        BuildCarTemplates(catalogue);
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
        app.Scenes().EndFrame();
        Common::Stores::Storage::Instance();
        GameScene::GameSceneParameters::gameType = type;
        GameScene::GameSceneParameters::carSelectedId = car;
        GameScene::GameSceneParameters::secondCarSelectedId = rival;
        app.RunFrame();
        world = Console::GameSceneProbe::FindWorld();
        ASSERT_NE(world, nullptr);
        data = Console::GameSceneProbe::FindStartup()->GetSceneData();
    }

    // Runs frames until seconds of game time have passed.
    void Play(float seconds) { app.RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    Korvan::Testing::SeededRandom seeded;  // the traffic draws the same after any other test
    Korvan::Testing::TempDir dataDir;
    // 50 fps: one physics step per frame.
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World* world = nullptr;
    const GameScene::Data::SceneData* data = nullptr;
};

}
