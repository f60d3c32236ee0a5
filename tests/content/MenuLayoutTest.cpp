#include "common/MenuViewBase.h"
#include "common/SceneIndexes.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "content/RegisterScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvan::Content {

namespace {

struct Shown {
    const Engine::SceneObject* object;
    Engine::Rect rect;
    std::string path;
};

std::string PathOf(const Engine::SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) path = up->GetSceneObject().Name() + "/" + path;
    return path;
}

bool InsideWidget(const Engine::SceneObject& object) {
    for (const Engine::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        if (up->GetSceneObject().GetComponent<Engine::Selectable>()) return true;
    }
    return false;
}

void TextsOf(const Engine::SceneObject& object, std::vector<const Engine::Text*>& out) {
    if (const auto* text = object.GetComponent<Engine::Text>()) out.push_back(text);
    for (const Engine::Transform* child : object.GetTransform().Children()) TextsOf(child->GetSceneObject(), out);
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    constexpr float kTouch = 0.5f;  // px: widgets that only touch do not overlap
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

// The menu scene as the binary builds it, with the records of a new player.
class MenuLayoutTest : public ::testing::Test {
protected:
    MenuLayoutTest() {
        Engine::Paths::SetDataDir(data.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        Common::Stores::PlayerCars catalogue;
        std::string error;
        EXPECT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        RegisterScenes(app.Scenes());
        BuildCarTemplates(catalogue);
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Menu));
        app.Scenes().EndFrame();
        app.RunFrames(2);
        // A new player's daily reward opens by itself; the main menu comes back when it closes.
        for (const char* due : {"DailyRewardView", "RateGameView"}) {
            for (Engine::SceneObject* panel : app.Scenes().FindObjects(due)) panel->GetComponent<Common::MenuViewBase>()->Hide();
        }
        Engine::TextureAtlas atlas(4096);
        EXPECT_TRUE(font.Load(Engine::Font::DefaultFile(), atlas, error)) << error;
    }
    ~MenuLayoutTest() override {
        Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
        Engine::Templates::Clear();
        Engine::Paths::Reset();
    }

    Engine::SceneObject& Find(const char* path) {
        const auto found = app.Scenes().FindObjects(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return *found.front();
    }
    // The widgets on screen now: buttons, switches, bars and labels, each as one (a caption inside
    // a button belongs to the button).
    void Collect(const Engine::SceneObject& object, std::vector<Shown>& out) {
        if (!object.ActiveInHierarchy()) return;
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        const bool widget = object.GetComponent<Engine::Selectable>() || object.GetComponent<Engine::Text>();
        if (rect && widget && !InsideWidget(object)) out.push_back({&object, rect->ScreenRect(), PathOf(object)});
        for (const Engine::Transform* child : object.GetTransform().Children()) Collect(child->GetSceneObject(), out);
    }
    // Every widget on screen, no two overlapping, every caption within its widget on one line.
    void Check(const char* panel) {
        SCOPED_TRACE(panel);
        std::vector<Shown> shown;
        Collect(Find("MenuCanvas"), shown);
        ASSERT_GT(shown.size(), 2u);
        const float width = static_cast<float>(Engine::Screen::Width()), height = static_cast<float>(Engine::Screen::Height());
        const float scale = Find("MenuCanvas").GetComponent<Engine::Canvas>()->ScaleFactor();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& a = shown[i];
            EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f && a.rect.x + a.rect.width <= width + 0.5f &&
                        a.rect.y + a.rect.height <= height + 0.5f)
                << a.path << " leaves the screen";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(a.rect, shown[j].rect)) << a.path << " overlaps " << shown[j].path;
            }
            std::vector<const Engine::Text*> texts;
            TextsOf(*a.object, texts);
            for (const Engine::Text* text : texts) {
                if (!text->GetSceneObject().ActiveInHierarchy() || text->GetText().empty()) continue;
                const Engine::Rect box = text->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect();
                const float textWidth = font.MeasureWidth(text->GetText(), static_cast<float>(text->fontSize) * scale);
                EXPECT_LE(textWidth, box.width + 0.5f) << "'" << text->GetText() << "' does not fit " << PathOf(text->GetSceneObject());
                EXPECT_LE(static_cast<float>(text->fontSize) * scale, box.height + 0.5f) << PathOf(text->GetSceneObject());
            }
        }
    }
    void Click(const char* path) { Find(path).GetComponent<Engine::Button>()->OnPointerClick(); }

    Korvan::Testing::TempDir data;
    Engine::Application app;
    Engine::Font font;
};

}

// Each panel at 16:9, 4:3 and a phone held upright: nothing leaves the screen, nothing overlaps,
// and every caption fits its widget.
TEST_F(MenuLayoutTest, EveryPanelFitsEachScreenWithNothingOverlapping) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{800, 600}, Size{540, 960}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Engine::Screen::SetSize(size.width, size.height);
        Check("main menu");
        Click("MainMenuView/GameButton");
        Check("play, first page");
        Click("ModeSelect/Single");
        Check("play, second page");
        Click("GameType/Close");
        Click("MainMenuView/GarageButton");
        Check("garage");
        Click("GarageMenuView/Select");
        Click("MainMenuView/ShowroomButton");
        Check("showroom");
        Click("CarShowroomMenuView/Back");
        Click("MainMenuView/SettingsButton");
        Check("settings");
        Click("SettingsMenu/CloseButton");
        Click("MainMenuView/QuitButton");
        Check("quit");
        Click("QuitMenuView/Box/Cancel");
    }
}

}
