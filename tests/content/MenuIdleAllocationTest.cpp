// The menu scene's frames in which nothing is pressed reach the heap no more: the daily reward a
// new player finds open, the main menu, the garage and the showroom with the car turning on its
// stage, and the lucky wheel, each drawn in a window (the texts, the widgets, the stage, a resting
// mouse's hover) with the sound device open, and headless.
#include "common/MenuViewBase.h"
#include "common/SceneIndexes.h"
#include "common/stores/GameSettings.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "content/RegisterScenes.h"
#include "content/TestApplication.h"
#include "engine/core/Calendar.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "support/AllocationTrace.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Korvan::Content::Testing {
namespace {

constexpr int kFps = 60;
constexpr int kSettle = kFps;    // frames after a panel opens before its idle frames count
constexpr int kIdle = 2 * kFps;  // idle frames counted on each panel

class MenuIdleAllocationTest : public ::testing::TestWithParam<int> {
protected:
    MenuIdleAllocationTest() {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's software driver keeps a few allocations of its compiler for good; they are not ours.
        if (GetParam() != kHeadless) __lsan_disable();
#endif
        Engine::Paths::SetDataDir(data.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        Engine::Prefs::Reload();
        Engine::Calendar::SetToday({2026, 3, 10});
        app = MakeApplication(GetParam(), kFps, sound, skip);
    }
    ~MenuIdleAllocationTest() override {
        trace.Stop();
        app.reset();
        sound.reset();
        Engine::Templates::Clear();
        Engine::Calendar::UseSystemClock();
        Engine::Paths::Reset();
        Engine::Prefs::Reload();
        Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::kLevelCount - 1);
#if defined(__SANITIZE_ADDRESS__)
        if (GetParam() != kHeadless) __lsan_enable();
#endif
    }

    // The menu as a new player first sees it.
    void OpenMenu() {
        Common::Stores::PlayerCars catalogue;
        std::string error;
        ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        RegisterScenes(app->Scenes());
        BuildCarTemplates(catalogue);
        if (GetParam() != kHeadless) {
            Common::Stores::Storage::Instance().GameSettings().SetGraphicsQuality(
                static_cast<Common::Stores::Impls::Quality>(GetParam()));
        }
        app->Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Menu));
        app->Scenes().EndFrame();
    }

    Engine::SceneObject& Find(const char* path) {
        const auto found = app->Scenes().FindObjects(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return *found.front();
    }
    void Click(const char* path) { Find(path).GetComponent<Engine::Button>()->OnPointerClick(); }
    void Hide(const char* panel) { Find(panel).GetComponent<Common::MenuViewBase>()->Hide(); }

    // Lets the panel just opened settle, then counts its idle frames; in a window the mouse rests
    // in the middle of the screen, over whatever is there, lit as hovered.
    void Idle(const char* panel, const char* shown) {
        if (GetParam() != kHeadless) {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.x = kWindowWidth / 2;
            event.motion.y = kWindowHeight / 2;
            SDL_PushEvent(&event);
        }
        app->RunFrames(kSettle);
        ASSERT_TRUE(Find(shown).ActiveInHierarchy()) << panel;
        for (int frame = 0; frame < kIdle; ++frame) {
            const long before = trace.Ours();
            trace.Start();
            app->RunFrame();
            trace.Stop();
            if (trace.Ours() != before && firstPanel.empty()) {
                firstPanel = panel;
                firstFrame = frame;
            }
        }
    }

    Korvan::Testing::TempDir data;
    Korvan::Testing::SeededRandom seeded{5};
    std::unique_ptr<Engine::AudioDevice> sound;
    std::string skip;
    std::unique_ptr<Engine::Application> app;
    KorvanTest::AllocationTrace trace;
    std::string firstPanel;
    int firstFrame = -1;
};

TEST_P(MenuIdleAllocationTest, APanelNothingChangesAllocatesNothing) {
    if (!app) GTEST_SKIP() << skip;
    OpenMenu();
    // A new player's daily reward opens by itself; the main menu comes back when it closes.
    Idle("daily reward", "DailyRewardView");
    Hide("DailyRewardView");
    for (Engine::SceneObject* panel : app->Scenes().FindObjects("RateGameView")) panel->GetComponent<Common::MenuViewBase>()->Hide();
    Idle("main menu", "MainMenuView");
    Click("MainMenuView/ShowroomButton");
    Idle("showroom", "CarShowroomMenuView");
    Click("CarShowroomMenuView/Back");
    Click("MainMenuView/GarageButton");
    Idle("garage", "GarageMenuView");
    Click("GarageMenuView/Select");
    Click("MainMenuView/LuckyWheelButton");
    Idle("lucky wheel", "LuckyWheelView");
    Hide("LuckyWheelView");
    Idle("main menu again", "MainMenuView");

    EXPECT_EQ(trace.Ours(), 0) << "over " << 6 * kIdle << " idle frames; the first on the " << firstPanel << " in frame "
                               << firstFrame << ", " << trace.First();
    if (trace.Driver() > 0) {
        std::printf("%ld allocations inside the graphics driver, the first %s", trace.Driver(), trace.FirstOfDriver().c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuIdleAllocationTest, ::testing::Values(kHeadless, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kHeadless ? std::string("Headless")
                                                            : std::string(Engine::QualitySettings::LevelName(info.param));
                         });

}
}
