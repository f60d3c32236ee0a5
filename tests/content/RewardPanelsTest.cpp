/*
 * Plays the daily reward, the lucky wheel and the rating prompt the way a player does, with taps
 * at screen positions and frames run in between, and compares the currency, the stored preferences
 * and the widgets after each step. The fixture fixes the date, the culture and the random seed and
 * starts from an empty data directory, so streaks, draws and stored days come out the same in each
 * run. A common thread is that a reward is first recorded under a pending key and paid later, when
 * the key is removed again.
 */
#include "content/RewardsContent.h"

#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/GameData.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "content/CarTemplates.h"
#include "engine/app/Application.h"
#include "engine/core/Calendar.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/services/AdsClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/DailyRewardMenu.h"
#include "rewards/DailyRewardView.h"
#include "rewards/LuckyWheelMenu.h"
#include "rewards/LuckyWheelView.h"
#include "rewards/RateGameView.h"
#include "engine/services/Links.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::Content {
namespace {

using Engine::Calendar;
using Engine::Prefs;

class RewardPanelsTest : public ::testing::Test {
protected:
    RewardPanelsTest() {
        Engine::Paths::SetDataDir(data.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        // Preferences are read again once the data directory has moved, so that values held from
        // an earlier test do not leak in.
        Prefs::Reload();
        Calendar::SetCulture(Engine::DateCulture::EnUs());
        // The fixed day reappears in the lucky wheel tests as the stored text 2025-03-10
        // 00:00:00Z; both must change together.
        Calendar::SetToday({2025, 3, 10});
        Engine::Random::Seed(3);
        Common::Stores::PlayerCars catalogue;
        std::string error;
        EXPECT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        BuildCarTemplates(catalogue);
        // The result is dropped on purpose: the call is there to set up the storage now, after the
        // paths and preferences and before a panel uses it.
        Common::Stores::Storage::Instance();
        Engine::SceneObject& canvasObject = Engine::CreateObject("MenuCanvas");
        canvasObject.AddComponent<Engine::Canvas>();
        canvas = &canvasObject.GetTransform();
    }
    ~RewardPanelsTest() override {
        Engine::Templates::Clear();
        Calendar::UseSystemClock();
        Prefs::Reload();
        Engine::Paths::Reset();
    }

    std::uint32_t Currency() { return Common::Stores::Storage::Instance().GameData().Currency(); }
    // Presses and releases pointer 0 at the centre of the widget, so the tap goes through the
    // event system's own search for a target. The widget must therefore be active and laid out.
    void Click(const Engine::Behaviour& widget) {
        const glm::vec2 at = widget.GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::EventSystem::Current().PointerDown(0, at);
        Engine::EventSystem::Current().PointerUp(0, at);
    }
    // The menu sits below its view, so the parent is what gets switched on. The frame that follows
    // lets the panel start and lay itself out before the first tap.
    void Open(Engine::Behaviour& menu) {
        menu.GetTransform().Parent()->GetSceneObject().SetActive(true);
        app.RunFrame();
    }

    Korvan::Testing::TempDir data;
    Engine::Application app;
    Engine::Transform* canvas = nullptr;
};

// Follows one claim from tap to payment. The streak and the pending key change with the tap; the
// money arrives only in the frame that ends the reveal and enables the continue button.
TEST_F(RewardPanelsTest, TheFirstClaimCountsAtOnceRevealsOverFifteenAndTwentyFramesThenPays) {
    DailyRewardMenu& menu = *RewardsContent::BuildDailyReward(*canvas).dailyRewardMenu;
    Open(menu);
    for (int id = 0; id < 7; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(menu.focusFrames[id]->Enabled(), id == 0);
        EXPECT_EQ(menu.tagsToday[id]->ActiveSelf(), id == 0);
        EXPECT_FALSE(menu.labelClears[id]->ActiveSelf());
    }
    EXPECT_FALSE(menu.rewardBackground->GetSceneObject().ActiveSelf());

    const auto start = Currency();
    Click(*menu.itemButtons[1]);
    EXPECT_EQ(menu.GetStreak(), 0) << "not the item due";
    Click(*menu.itemButtons[0]);
    EXPECT_EQ(menu.GetStreak(), 1);
    // The pending key holds the index of the item that is counted but not yet paid, here 0 for the
    // first day.
    EXPECT_EQ(Prefs::GetInt("pending_daily_reward", -1), 0);
    EXPECT_TRUE(menu.rewardBackground->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(menu.rewardBackground->color.a, 0.05f) << "the first step runs at once";
    EXPECT_EQ(menu.rewardIcon->sprite, menu.itemIcons[0]->sprite);
    EXPECT_EQ(menu.rewardAmountText->GetText(), "500");
    EXPECT_FALSE(menu.tapToContinueButton->interactable);
    EXPECT_FALSE(menu.tagsToday[0]->ActiveSelf()) << "claimed: the track is drawn again";
    EXPECT_TRUE(menu.labelClears[0]->ActiveSelf());

    // Starts at 1 because the tap has already run the first step. At 0.05 a step, step 14 reaches
    // 0.70 and step 15 reaches 0.75, the first value not below 0.72.
    int fadeFrames = 1;
    while (menu.rewardBackground->color.a < 0.72f) {
        app.RunFrame();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 15);
    app.RunFrame();
    EXPECT_FLOAT_EQ(menu.rewardBackground->color.a, 0.72f) << "then exactly the dimmed level";
    // The frame just run, which set the exact dimmed level, counts as the first. The loop then
    // adds 20 more, which gives 21.
    int growFrames = 1;
    while (!menu.tapToContinueButton->interactable) {
        EXPECT_EQ(Currency(), start) << "paid only when the reveal ends";
        app.RunFrame();
        ASSERT_LT(++growFrames, 100);
    }
    EXPECT_EQ(growFrames, 21) << "the growth's 20 frames, then the frame that ends it";
    EXPECT_EQ(menu.rewardIcon->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Currency(), start + 500);
    EXPECT_FALSE(Prefs::HasKey("pending_daily_reward"));

    Click(*menu.tapToContinueButton);
    EXPECT_FALSE(menu.rewardBackground->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(menu.rewardIcon->GetSceneObject().ActiveSelf());
    EXPECT_EQ(menu.itemIcons[0]->color, menu.clearColor);
    for (int id = 0; id < 7; ++id) EXPECT_FALSE(menu.tagsToday[id]->ActiveSelf()) << "nothing more today";
}

// Closing the panel must not lose a reward that the streak has already counted, and opening it
// again must not pay that reward twice.
TEST_F(RewardPanelsTest, ClosingThePanelDuringTheRevealStillPaysTheCountedItemOnce) {
    DailyRewardMenu& menu = *RewardsContent::BuildDailyReward(*canvas).dailyRewardMenu;
    Open(menu);
    const auto start = Currency();
    Click(*menu.itemButtons[0]);
    // Five frames are well inside the 15-frame fade, so nothing has been paid when the panel is
    // switched off.
    app.RunFrames(5);
    menu.GetTransform().Parent()->GetSceneObject().SetActive(false);
    EXPECT_EQ(Currency(), start + 500);
    Open(menu);
    // Sixty frames are longer than a whole reveal, so one that resumed or started over would have
    // paid a second time by now.
    app.RunFrames(60);
    EXPECT_EQ(Currency(), start + 500);
    EXPECT_EQ(menu.GetStreak(), 1);
}

class LuckyWheelPanelTest : public RewardPanelsTest {
protected:
    LuckyWheelPanelTest() {
        // Settings returns a reference to the client's own values, which lets a test change
        // earnReward and fill midway.
        Engine::AdsClient::Instance().Settings() = {true, true, 0.05f, 0.1f};
        Engine::CreateObject("MobileAdsProxy").AddComponent<Common::MobileAdsProxy>();
        Engine::CreateObject("AnalyticsProxy").AddComponent<Common::AnalyticsProxy>();
        app.RunFrames(12);  // the proxy's start and the loads
    }
    // Lists the names of the events recorded so far, in order. The list is cumulative, so the
    // tests compare running totals.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& event : Engine::AnalyticsClient::Instance().Events()) names.push_back(event.name);
        return names;
    }
    // Runs the spin to its end; the frames it took.
    int Finish(LuckyWheelMenu& wheel) {
        int frames = 0;
        while (wheel.IsRotating()) {
            app.RunFrame();
            // A wheel that never stops ends the loop with 3001 frames, which then fails the
            // caller's upper bound instead of hanging the test.
            if (++frames > 3000) break;
        }
        return frames;
    }
};

// The segment is drawn and stored at the tap, before the wheel has turned. The animation has only
// to come to rest on it, and the payment follows the stored draw.
TEST_F(LuckyWheelPanelTest, TheFreeSpinStoresTheDayAtOnceRestsOnTheDrawnSegmentAndPaysIt) {
    LuckyWheelMenu& wheel = *RewardsContent::BuildLuckyWheel(*canvas)._luckyWheelMenu;
    Open(wheel);
    EXPECT_FALSE(wheel.videoIcon->ActiveSelf()) << "first start: the free spin is there";
    const auto start = Currency();
    Click(*wheel.spinButton);
    ASSERT_TRUE(wheel.IsRotating());
    EXPECT_TRUE(wheel.videoIcon->ActiveSelf());
    EXPECT_EQ(Prefs::GetString("last_rotated_wheel"), "2025-03-10 00:00:00Z");
    EXPECT_EQ(Prefs::GetInt("pending_wheel_segment", -1), wheel.targetIndex);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LuckyWheelDaily"}));
    Click(*wheel.spinButton);
    EXPECT_EQ(Events().size(), 1u) << "taps during a spin are ignored";
    auto& view = *wheel.GetTransform().Parent()->GetSceneObject().GetComponent<LuckyWheelView>();
    // The button's event is fired directly, so the refusal is the view's own and does not depend
    // on what covers the button.
    view._back->onClick.Emit();
    EXPECT_TRUE(view.GetSceneObject().ActiveSelf()) << "the back button waits for the wheel";

    const int frames = Finish(wheel);
    EXPECT_GT(frames, 628);
    EXPECT_LT(frames, 900);
    // Eight segments of 45 degrees: segment 3 rests at 360 - 135 = 225. Segment 0 gives 360, which
    // the remainder turns into 0.
    const float rest = std::fmod(360.0f - 45.0f * static_cast<float>(wheel.targetIndex), 360.0f);
    const float angle = std::fmod(wheel.focusFrameTransform->LocalEulerAngles().z, 360.0f);
    // Takes the shorter way round the circle. An angle of 359.995 against a rest of 0 differs by
    // 359.995 one way but by 0.005 the other, and passes.
    EXPECT_LT(std::min(std::fabs(angle - rest), 360.0f - std::fabs(angle - rest)), 0.01f);
    EXPECT_FALSE(Prefs::HasKey("pending_wheel_segment"));
    EXPECT_TRUE(wheel.tapToContinueButton->interactable);
    EXPECT_TRUE(wheel.rewardBackground->GetSceneObject().ActiveSelf()) << "the reveal waits for the player";
    // Indexed by segment: a draw of 3 must add 5000, while the even segments pay nothing and must
    // leave the balance alone.
    const std::uint32_t prizes[8] = {0, 100, 0, 5000, 0, 2000, 0, 500};
    EXPECT_EQ(Currency(), start + prizes[wheel.targetIndex]);
    view._back->onClick.Emit();
    EXPECT_FALSE(view.GetSceneObject().ActiveSelf());
}

TEST_F(LuckyWheelPanelTest, TheNextSpinOfTheDayNeedsAnAdWatchedToTheEnd) {
    LuckyWheelMenu& wheel = *RewardsContent::BuildLuckyWheel(*canvas)._luckyWheelMenu;
    // Storing today's date before the panel opens marks the free spin as used.
    Prefs::SetString("last_rotated_wheel", "2025-03-10 00:00:00Z");
    Open(wheel);
    EXPECT_TRUE(wheel.videoIcon->ActiveSelf());

    Engine::AdsClient::Instance().Settings().earnReward = false;
    Click(*wheel.spinButton);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LuckyWheelForVideo"}));
    app.RunFrames(30);  // the ad closes without its reward
    EXPECT_FALSE(wheel.IsRotating());
    EXPECT_FALSE(Prefs::HasKey("pending_wheel_segment"));

    Engine::AdsClient::Instance().Settings().earnReward = true;
    app.RunFrames(10);  // a new ad loads
    Click(*wheel.spinButton);
    // Switched off only after the tap, so the ad already showing still pays its reward while the
    // request after it comes back empty.
    Engine::AdsClient::Instance().Settings().fill = false;  // the next request finds none
    app.RunFrames(30);
    EXPECT_TRUE(wheel.IsRotating()) << "watched: the wheel turns";
    EXPECT_TRUE(Prefs::HasKey("pending_wheel_segment"));
    Finish(wheel);

    Korvan::Testing::LogCapture log;
    // The reveal of the finished spin is still waiting for the player and has to be dismissed
    // before the spin button is tapped again.
    Click(*wheel.tapToContinueButton);
    Click(*wheel.spinButton);
    EXPECT_FALSE(wheel.IsRotating());
    // Both events come from the two earlier taps. The tap that found no ad is logged as an error
    // and records no event.
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Cannot show reward video"}));
}

TEST_F(RewardPanelsTest, TheRatePromptIsDueOnceAskedForAndEitherButtonEndsItForGood) {
    RateGameView& view = RewardsContent::BuildRateGame(*canvas);
    struct Case {
        const char* what;
        bool rate;  // the rate button, else later
    };
    for (const Case c : {Case{"later", false}, Case{"rate", true}}) {
        SCOPED_TRACE(c.what);
        // The first round leaves already_rate_game at 1, which would keep the prompt from being
        // due in the second, so both keys are cleared for each case.
        Prefs::DeleteKey("should_rate_game");
        Prefs::DeleteKey("already_rate_game");
        Engine::Links::Reset();
        EXPECT_FALSE(view.IsDue()) << "first start: no prompt";
        RateGameView::SetRateGame();
        EXPECT_TRUE(view.IsDue());
        view.Show();
        app.RunFrame();
        Click(c.rate ? *view._rateGameButton : *view._laterButton);
        EXPECT_FALSE(view.GetSceneObject().ActiveSelf());
        EXPECT_EQ(Prefs::GetInt("already_rate_game"), 1);
        EXPECT_FALSE(view.IsDue());
        // Asking again after an answer must change nothing, whichever button was pressed.
        RateGameView::SetRateGame();
        EXPECT_FALSE(view.IsDue()) << "answered for good";
        const std::vector<std::string> links =
            c.rate ? std::vector<std::string>{"market://details?id=io.korvan.game"} : std::vector<std::string>{};
        EXPECT_EQ(Engine::Links::Opened(), links);
    }
    // Opened links are kept in static state, so the last round's link is cleared for later tests.
    Engine::Links::Reset();
}

}
}
