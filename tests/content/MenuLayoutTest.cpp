/*
 * Boots the menu scene as a new player would see it and walks through its panels by pressing their
 * buttons, checking the layout at each stop. The fixture loads the car catalogue, builds the
 * templates, loads the scene and closes the panels that open by themselves, so the walk starts at
 * the main menu. One walk is a single chain of clicks: a panel is left again before the next one
 * opens, and the last click cancels the quit box so that the next screen size starts afresh.
 */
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
#include "content/LayoutCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Korvan::Content {

namespace {

using namespace Testing;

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
        // The templates are built before the menu scene loads, so the cars are there for the
        // panels that show them.
        BuildCarTemplates(catalogue);
        app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Menu));
        app.Scenes().EndFrame();
        app.RunFrames(2);
        // A new player's daily reward opens by itself; the main menu comes back when it closes.
        for (const char* due : {"DailyRewardView", "RateGameView"}) {
            // A name that finds nothing gives an empty list and is passed over, but a panel that
            // is found must carry a MenuViewBase.
            for (Engine::SceneObject* panel : app.Scenes().FindObjects(due)) panel->GetComponent<Common::MenuViewBase>()->Hide();
        }
        Engine::TextureAtlas atlas(4096);
        EXPECT_TRUE(font.Load(Engine::Font::DefaultFile(), atlas, error)) << error;
    }
    // Screen size, templates and paths are static state, which would otherwise carry over into the
    // next test of the same process.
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
    // Every widget on screen, no two overlapping, every caption within its widget on one line.
    void Check(const char* panel) {
        SCOPED_TRACE(panel);
        std::vector<Shown> shown;
        CollectWidgets(Find("MenuCanvas"), shown);
        // With fewer than three widgets the overlap check would prove next to nothing. The
        // assertion leaves only Check; the walk itself goes on.
        ASSERT_GT(shown.size(), 2u);
        ExpectLaidOut(shown, font, Find("MenuCanvas").GetComponent<Engine::Canvas>()->ScaleFactor());
    }
    // Calls the button's handler directly, without a pointer position, so a covered button still
    // answers here. Finding covered widgets is left to Check.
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
        // The garage is left through its Select button, unlike the other panels, which have a
        // button to go back, close or cancel.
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
