#include "content/GameSceneFixture.h"
#include "content/LayoutCheck.h"
#include "console/GameSceneProbe.h"
#include "engine/render/Font.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/ui/GameOverMenuView.h"

#include <gtest/gtest.h>

namespace Korvan::Content::Testing {

namespace {

using GameScene::Data::GameType;

class GameOverLayoutTest : public GameSceneTest {
protected:
    ~GameOverLayoutTest() override { Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight); }
};

}

// The game-over screen with its upgrade panel at 16:9, 4:3 and a phone held upright, with all four
// buttons (a crash with a rewarded ad ready, its most crowded form): every widget and the car's
// frame on screen, nothing overlapping, every caption within its widget.
TEST_F(GameOverLayoutTest, TheScreenAndItsUpgradePanelFitEachScreenWithNothingOverlapping) {
    Boot(GameType::OneWay);
    Engine::Font font;
    Engine::TextureAtlas atlas(4096);
    std::string error;
    ASSERT_TRUE(font.Load(Engine::Font::DefaultFile(), atlas, error)) << error;
    Play(2.0f);
    world->GetPool<GameScene::Components::GameOverComponent>().Add(Console::GameSceneProbe::PlayerEntity(*world));
    GameScene::GameOverMenuView& view = *data->gameOverMenuView;
    for (int frame = 0; frame < 300 && !view.GetSceneObject().ActiveInHierarchy(); ++frame) app.RunFrame();
    ASSERT_TRUE(view.GetSceneObject().ActiveInHierarchy()) << "the run's end shows the screen";
    view._continue->GetSceneObject().SetActive(true);
    view._claimX2->GetSceneObject().SetActive(true);
    view.ArrangeButtons();

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{800, 600}, Size{540, 960}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Engine::Screen::SetSize(size.width, size.height);
        app.RunFrame();
        std::vector<Shown> shown;
        CollectWidgets(view.GetSceneObject(), shown);
        std::size_t buttons = 0, rows = 0;
        for (const Shown& s : shown) {
            buttons += s.object->GetComponent<Engine::Button>() && s.object->GetTransform().Parent() == &view.GetTransform();
            rows += s.object->Name() == "Upgrade";
        }
        EXPECT_EQ(buttons, 4u) << "continue, +500, restart, main menu";
        EXPECT_EQ(rows, 3u) << "engine, handling and brake each with its upgrade";
        // The car's frame shows the display copy: nothing may stand in it either.
        const Engine::SceneObject* frame = nullptr;
        for (const Engine::Transform* child : view.GetTransform().Children()) {
            if (child->GetSceneObject().Name() == "CarView") frame = &child->GetSceneObject();
        }
        ASSERT_NE(frame, nullptr);
        shown.push_back({frame, frame->GetComponent<Engine::RectTransform>()->ScreenRect(), PathOf(*frame)});
        ExpectLaidOut(shown, font, view.GetSceneObject().GetComponent<Engine::Canvas>()->ScaleFactor());
    }
}

}
