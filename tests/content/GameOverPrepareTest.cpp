// The game-over screen is made ready when the scene starts, so that the end of a run only shows
// it: its car copy already stands on the stage, hidden and out of the game camera's view, and the
// same copy is what the screen shows at the end.
#include "content/GameSceneFixture.h"

#include "content/GameLayers.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/ui/GameOverMenuView.h"

namespace Korvan::Content::Testing {
namespace {

using GameScene::Data::GameType;

class GameOverPrepareTest : public GameSceneTest {
protected:
    std::vector<Engine::SceneObject*> Stages() { return Engine::SceneManager::Instance().FindObjects("DisplayStage"); }
};

TEST_F(GameOverPrepareTest, TheCarCopyStandsHiddenFromTheStartAndIsTheOneShownAtTheEnd) {
    Boot(GameType::TwoWay);
    const auto stages = Stages();
    ASSERT_EQ(stages.size(), 1u);
    Engine::SceneObject* stage = stages.front();
    EXPECT_FALSE(stage->ActiveSelf());
    EXPECT_FALSE(data->gameOverMenuView->IsShowing());
    const std::uint32_t display = Engine::LayerMask::Of(GameLayers::Display).value;
    ASSERT_NE(data->camera, nullptr);
    EXPECT_EQ(data->camera->cullingMask.value & display, 0u) << "the game's camera would draw the stage";

    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    auto& end = world->GetPool<GameScene::Components::GameOverComponent>().Add(player);
    end.canContinue = true;
    end.time = 0.1f;
    for (int frame = 0; frame < 50 && !data->gameOverMenuView->IsShowing(); ++frame) app.RunFrame();
    ASSERT_TRUE(data->gameOverMenuView->IsShowing());
    EXPECT_EQ(Stages(), stages) << "the end made another copy";
    EXPECT_TRUE(stage->ActiveSelf());
}

}
}
