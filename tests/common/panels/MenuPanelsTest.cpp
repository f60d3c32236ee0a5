/*
 * Checks the show and hide rules of a menu panel, the timed fade of the no-currency notice, and
 * the settings panel's link between toggles, stored values and the engine's quality level. Each
 * test gets its own data directory, so the presence of the GameSettings file there tells whether
 * something was stored. Game time is stepped through app in frames of 0.1 s, which lets the fade
 * test count seconds in frames.
 */
#include "common/MenuViewBase.h"
#include "common/NoCurrencyView.h"
#include "common/SettingsMenu.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvan::Common {

namespace {

// Adds no behaviour to MenuViewBase, so the base's own Show, Hide and Close are what the test
// sees.
class TestPanel final : public Engine::BehaviourOf<TestPanel, MenuViewBase> {
public:
    static void Fields(auto&) {}
};

class MenuPanelsTest : public ::testing::Test {
protected:
    MenuPanelsTest() { Engine::Paths::SetDataDir(data.Path()); }
    ~MenuPanelsTest() override { Engine::Paths::Reset(); }

    Stores::Impls::GameSettings& Settings() { return Stores::Storage::Instance().GameSettings(); }
    bool SettingsFileExists() const { return std::filesystem::exists(data.Path() / "GameSettings"); }

    // Declared before app, so the directory outlives the application, which is destroyed first.
    Korvan::Testing::TempDir data;
    Engine::Application app{Engine::ApplicationOptions{.fps = 10}};
};

}

// Show and Hide change only what needs changing, and Close comes from Hide alone, while the panel
// is still active, once per hide of a visible panel.
TEST_F(MenuPanelsTest, ShowAndHideRaiseCloseOnlyWhenAVisiblePanelHides) {
    struct Case {
        bool startVisible;
        bool hide;  // else Show
        bool visibleAfter;
        int closes;
    };
    const Case cases[] = {
        {true, true, false, 1},
        {false, true, false, 0},  // hidden already: nothing raised
        {false, false, true, 0},
        {true, false, true, 0},   // shown already: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.startVisible << (c.hide ? " Hide" : " Show"));
        Engine::SceneObject& object = Engine::CreateObject("Panel");
        // Set before the panel is added and Close connected, so reaching the starting state cannot
        // count as a close.
        object.SetActive(c.startVisible);
        TestPanel& panel = object.AddComponent<TestPanel>();
        int closes = 0;
        bool activeDuringClose = false;
        panel.Close.Connect([&] {
            ++closes;
            activeDuringClose = object.ActiveInHierarchy();
        });
        if (c.hide) {
            panel.Hide();
        } else {
            panel.Show();
        }
        EXPECT_EQ(object.ActiveSelf(), c.visibleAfter);
        EXPECT_EQ(closes, c.closes);
        // The flag stays false when Close was not raised, so one check covers all four cases: the
        // panel was active during the close wherever there was one.
        EXPECT_EQ(activeDuringClose, closes > 0);
        Engine::Destroy(object);
        app.RunFrame();
    }
}

// A second of game time at full opacity, then a linear fade over about a second, then it hides;
// with game time stopped it never starts to fade.
TEST_F(MenuPanelsTest, TheNoCurrencyNoticeHoldsASecondThenFadesAndNotOnStoppedTime) {
    Engine::SceneObject& object = Engine::CreateObject("NoCurrencyView");
    object.SetActive(false);
    Engine::CanvasGroup& group = object.AddComponent<Engine::CanvasGroup>();
    NoCurrencyView& notice = object.AddComponent<NoCurrencyView>();
    notice._canvasGroup = &group;
    int closes = 0;
    notice.Close.Connect([&] { ++closes; });

    notice.Show();
    group.alpha = 0.3f;
    notice.Show();  // already visible: the fade is not restarted
    app.RunFrames(9);  // 0.9 s
    EXPECT_TRUE(object.ActiveSelf());
    // Counted from the first Show, about 0.6 s of the fade have passed, which leaves some 0.4 of
    // the opacity; the wide bounds allow for a frame more or less.
    app.RunFrames(7);  // 1.6 s: fading
    EXPECT_GT(group.alpha, 0.2f);
    EXPECT_LT(group.alpha, 0.8f);
    // 2.6 s in all, past the hold and the fade together.
    app.RunFrames(10);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(closes, 1);

    Engine::Time::SetTimeScale(0.0f);
    notice.Show();
    // Showing again must bring back full opacity after the fade that ended in the hide.
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // Fifty frames would be 5 s at normal speed, more than twice what the notice needs to vanish.
    app.RunFrames(50);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // The scale is set by a static call rather than on app, so it is put back before the test
    // ends.
    Engine::Time::SetTimeScale(1.0f);
}

namespace {

// The pieces of one built settings panel that a test works with. quality runs low, medium, high,
// so index 1 is the toggle for Middle. The struct owns none of what it points to.
struct SettingsPanel {
    Engine::SceneObject* object;
    SettingsMenu* menu;
    Engine::Toggle* quality[3];
};

SettingsPanel MakeSettings() {
    Engine::SceneObject& object = Engine::CreateObject("SettingsMenu");
    // Kept inactive until all five controls are assigned, so the menu does not become active with
    // some of them missing.
    object.SetActive(false);
    SettingsPanel panel{&object, &object.AddComponent<SettingsMenu>(), {}};
    auto toggle = [&object](const char* name) { return &Engine::CreateObject(name, &object.GetTransform()).AddComponent<Engine::Toggle>(); };
    panel.menu->_soundToggle = toggle("SoundToggle");
    panel.menu->_lowGraphic = panel.quality[0] = toggle("LowGraphic");
    panel.menu->_mediumGraphic = panel.quality[1] = toggle("MediumGraphic");
    panel.menu->_highGraphic = panel.quality[2] = toggle("HighGraphic");
    panel.menu->_closeButton = &Engine::CreateObject("CloseButton", &object.GetTransform()).AddComponent<Engine::Button>();
    object.SetActive(true);
    return panel;
}

std::vector<bool> Shown(const SettingsPanel& panel) {
    return {panel.quality[0]->IsOn(), panel.quality[1]->IsOn(), panel.quality[2]->IsOn()};
}

}

// The panel shows what is stored without storing it; a new quality is applied and stored at once;
// the one already set, and switching the lit toggle off, store and apply nothing.
TEST_F(MenuPanelsTest, SettingsShowTheStoredValuesAndStoreOnlyChanges) {
    SettingsPanel panel = MakeSettings();
    EXPECT_TRUE(panel.menu->_soundToggle->IsOn());
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(SettingsFileExists()) << "showing the stored values stores nothing";

    // One switch must move four things: the stored quality, the engine's level, the lit toggle
    // (High goes out) and the file.
    panel.quality[1]->SetIsOn(true);
    EXPECT_EQ(Settings().GraphicsQuality(), Stores::Impls::Quality::Middle);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(SettingsFileExists());

    // The file is removed so that a later write shows up as its return; it must still be missing
    // after the toggle is switched off and on again.
    std::filesystem::remove(data.Path() / "GameSettings");
    panel.quality[1]->SetIsOn(false);  // a click on the lit toggle
    EXPECT_EQ(Settings().GraphicsQuality(), Stores::Impls::Quality::Middle);
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, true, false})) << "the chosen quality stays lit";
    panel.quality[1]->SetIsOn(true);
    EXPECT_FALSE(SettingsFileExists()) << "the quality already set stores nothing";

    // The file is still gone at this point, so finding it again proves that the sound change was
    // stored.
    panel.menu->_soundToggle->SetIsOn(false);
    EXPECT_FALSE(Settings().SoundEnabled());
    EXPECT_TRUE(SettingsFileExists());

    int closes = 0;
    panel.menu->Close.Connect([&] { ++closes; });
    // The button must have the full effect of Hide: the panel goes inactive and Close is raised
    // once.
    panel.menu->_closeButton->OnPointerClick();
    EXPECT_FALSE(panel.object->ActiveSelf());
    EXPECT_EQ(closes, 1);
}

}
