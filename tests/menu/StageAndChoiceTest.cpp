#include "MenuFixture.h"

#include "common/SceneLoader.h"
#include "common/services/AnalyticsProxy.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSceneParameters.h"
#include "menu/CameraRotateView.h"
#include "menu/GameTypeSelectMenuView.h"

#include <glm/geometric.hpp>

namespace Korvan::MenuScene::Testing {

using GameScene::GameSceneParameters;
using GameScene::Data::GameType;

// The camera circles at 1 unit a second and stays at its distance: left for an hour of frames it
// has not drifted away (a straight step sideways each frame would carry it ever further out).
TEST_F(MenuTest, TheMenuCameraCirclesTheStageAtItsDistance) {
    Engine::SceneObject& target = Engine::CreateObject("CameraTarget");
    target.GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    Engine::SceneObject& eye = Engine::CreateObject("Camera");
    const glm::vec3 start{4.5f, 2.0f, -5.5f};
    eye.GetTransform().SetPosition(start);
    eye.AddComponent<CameraRotateView>()._target = &target.GetTransform();
    const float distance = glm::length(start - target.GetTransform().Position());

    app.RunFrame();  // starts, then the first step
    const glm::vec3 before = eye.GetTransform().Position();
    app.RunFrames(10);  // a second at 10 fps
    const glm::vec3 after = eye.GetTransform().Position();
    EXPECT_NEAR(glm::length(after - before), 1.0f, 0.02f) << "1 unit a second along the circle";
    EXPECT_NEAR(after.y, start.y, 1e-3f) << "it circles level";
    app.RunFrames(36000);  // an hour
    const glm::vec3 late = eye.GetTransform().Position();
    EXPECT_NEAR(glm::length(late - target.GetTransform().Position()), distance, 1e-3f);
    const glm::vec3 looking = eye.GetTransform().Forward();
    EXPECT_GT(glm::dot(looking, glm::normalize(target.GetTransform().Position() - late)), 0.999f) << "it looks at the stage";
}

// The duel's rival is the car before the player's in the catalogue, or car 1 for the first car or
// an id the catalogue does not have.
TEST_F(MenuTest, TheRivalIsTheCarBeforeThePlayersOrCarOne) {
    Catalogue({{1, true, 100}, {2, false, 100}, {3, false, 100}, {7, false, 100}});
    struct Case {
        int player;
        int rival;
    };
    for (const Case c : {Case{3, 2}, Case{2, 1}, Case{1, 1}, Case{7, 3}, Case{99, 1}}) {
        SCOPED_TRACE(c.player);
        EXPECT_EQ(GameTypeSelectMenuView::RivalOf(c.player), c.rival);
    }
}

// Opening writes each best score as a plain number to its label; a choice logs its event first,
// then writes the run's parameters and asks for the game scene.
TEST_F(MenuTest, TheGameTypePanelShowsBestScoresAndStartsTheChosenRun) {
    Catalogue({{1, true, 100}, {2, true, 100}, {3, true, 100}});
    Engine::CreateObject("AnalyticsProxy").AddComponent<Common::AnalyticsProxy>();
    Common::SceneLoader::Reset();
    app.Scenes().Register(0, "Loading", [](Engine::Scene&) {});
    Select(3);
    auto& scores = Records().GameData().HighScore();
    scores[0].score = 0;
    scores[1].score = 1234567;

    Engine::SceneObject& object = Engine::CreateObject("GameTypeSelectMenuView");
    object.SetActive(false);
    auto& panel = object.AddComponent<GameTypeSelectMenuView>();
    auto label = [&object](const char* name) {
        Engine::Text& text = Engine::CreateObject(name, &object.GetTransform()).AddComponent<Engine::Text>();
        text.SetText("-");
        return &text;
    };
    panel._oneWayBestScore = label("OneWayBestScore");
    panel._twoWayBestScore = label("TwoWayBestScore");
    panel._timeAttackBestScore = label("TimeAttackBestScore");
    panel._modeSelect = &Engine::CreateObject("ModeSelect", &object.GetTransform());
    panel._gameType = &Engine::CreateObject("GameType", &object.GetTransform());
    panel._gameType->SetActive(false);
    panel.Show();
    EXPECT_EQ(panel._oneWayBestScore->GetText(), "0");
    EXPECT_EQ(panel._twoWayBestScore->GetText(), "1234567") << "no digit grouping";

    panel.ShowGameTypes();
    panel.CloseMenu();
    EXPECT_FALSE(object.ActiveSelf());
    panel.Show();
    EXPECT_TRUE(panel._modeSelect->ActiveSelf()) << "it opens on its first page";
    EXPECT_FALSE(panel._gameType->ActiveSelf());

    const std::size_t eventsBefore = Engine::AnalyticsClient::Instance().Events().size();
    panel.StartGame(GameType::Multiplayer);
    const auto& events = Engine::AnalyticsClient::Instance().Events();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_EQ(events.back().name, "MultiPlayerMode");
    EXPECT_EQ(GameSceneParameters::gameType, GameType::Multiplayer);
    EXPECT_EQ(GameSceneParameters::carSelectedId, 3);
    EXPECT_EQ(GameSceneParameters::secondCarSelectedId, 2);
    EXPECT_EQ(Common::SceneLoader::GetLoadScene(), Common::SceneIndexes::Game);
    Common::SceneLoader::Reset();
    GameSceneParameters::gameType = GameType::OneWay;
    GameSceneParameters::carSelectedId = 1;
    GameSceneParameters::secondCarSelectedId = 1;
}

}
