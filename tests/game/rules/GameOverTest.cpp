/*
 * Takes an ended run through the game over screen: the delay, the payout and record, the rewarded
 * continue and bonus, and the ways out to another scene. The fixture runs the application, the ads
 * and analytics proxies, the real view with hand-made widgets, and the rule systems on one player
 * entity. A test ends the run by adding a GameOverComponent, steps frames until the view shows,
 * then fires button clicks directly. Results are read from the stored game data, the view, the
 * components and the requested scene. Application frames and system passes are separate steps, and
 * some tests depend on running one without the other.
 */
#include "game/rules/ContinueGameSystem.h"
#include "game/rules/GameOverSystem.h"
#include "game/ui/GameOverMenuView.h"
#include "game/ui/GameplayMenuView.h"

#include "common/SceneLoader.h"
#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdsClient.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/ClearSystem.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "support/FileText.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace Korvan::GameScene::Systems {
namespace {

using Common::Stores::Storage;
using HighScore = Common::Stores::Impls::GameData::HighScoreKeyValue;

// The screen's widgets as the scene gives them, under an object hidden before the view wakes.
GameOverMenuView& BuildView() {
    Engine::SceneObject& root = Engine::CreateObject("GameOverMenuView");
    // The root goes inactive before the component is added, so the view is still asleep while its
    // widget pointers are filled in below.
    root.SetActive(false);
    GameOverMenuView& view = root.AddComponent<GameOverMenuView>();
    auto child = [&root](const char* name) -> Engine::SceneObject& {
        return Engine::CreateObject(name, &root.GetTransform());
    };
    view._continue = &child("Continue").AddComponent<Engine::Button>();
    view._mainMenu = &child("MainMenu").AddComponent<Engine::Button>();
    view._claimX2 = &child("ClaimX2").AddComponent<Engine::Button>();
    view._restart = &child("Restart").AddComponent<Engine::Button>();
    view._title = &child("Title").AddComponent<Engine::Text>();
    view._score = &child("Score").AddComponent<Engine::Text>();
    view._distance = &child("Distance").AddComponent<Engine::Text>();
    return view;
}

// Paths, language and ad settings are set before the objects that use them are created, and the
// systems are added last, once the views and the player's components exist.
class GameOverTest : public ::testing::Test {
protected:
    GameOverTest() {
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        // The title checks compare English text, so the language must not depend on the machine.
        Engine::Localization::SetPreferredLanguage("en");
        Common::SceneLoader::Reset();
        // The whole settings value is assigned, so a test that switched fill or earnReward off
        // passes nothing on to the next one.
        Engine::AdsClient::Instance().Settings() = {true, true, 0.1f, 0.02f};
        Engine::CreateObject("MobileAdsProxy").AddComponent<Common::MobileAdsProxy>();
        Engine::CreateObject("AnalyticsProxy").AddComponent<Common::AnalyticsProxy>();
        view = &BuildView();
        // The view needs the world because a watched continue is posted there as a
        // ContinueGameComponent.
        view->SetWorld(&world);
        data.gameOverMenuView = view;
        Engine::SceneObject& hud = Engine::CreateObject("GameplayMenuView");
        // Hidden at first, so that finding it active later shows that a continue brought it back.
        hud.SetActive(false);
        data.gameplayMenuView = &hud.AddComponent<GameplayMenuView>();
        player = world.NewEntity();
        world.GetPool<PlayerComponent>().Add(player);
        world.GetPool<GameplayInfoComponent>().Add(player);
        world.GetPool<RespawnComponent>().Add(player);
        // The order matters: GameOverSystem must still see a pending continue so as not to end the
        // run again, ContinueGameSystem then acts on it, and the clear drops it so that it lasts
        // one pass.
        systems.Add<GameOverSystem>();
        systems.Add<ContinueGameSystem>();
        systems.Add<ClearSystem<ContinueGameComponent>>();
        systems.Init();
        app.RunFrames(4);  // the ads load
    }
    ~GameOverTest() override {
        // Language, requested scene and paths are static state that outlives the fixture, so each
        // is put back for the tests that follow.
        Engine::Localization::SetPreferredLanguage("");
        Common::SceneLoader::Reset();
        Engine::Paths::Reset();
    }

    // The application frame comes first because it advances the time the systems then read.
    void Frame() {
        app.RunFrame();
        systems.Run();
    }
    // The player's run ends as a rule ends it.
    void End(float score, bool canContinue, std::optional<bool> win = {}, float delay = 0.5f) {
        // The player must not carry a GameOverComponent yet. Score and distance are set as the
        // running score would have left them; the fixed distance gives the text 3.14km.
        auto& info = world.GetPool<GameplayInfoComponent>().Get(player);
        info.score = score;
        info.distance = 3.14159f;
        GameOverComponent& gameOver = world.GetPool<GameOverComponent>().Add(player);
        gameOver.canContinue = canContinue;
        gameOver.isWin = win;
        gameOver.time = delay;
    }
    // Frames until the screen opens; -1 when it does not within a second of game time.
    int FramesToShow() {
        // 50 frames of 0.02 s make the second; the count starts at 1, so the result is the number
        // of frames run.
        for (int i = 1; i <= 50; ++i) {
            Frame();
            if (view->IsShowing()) return i;
        }
        return -1;
    }
    // Asks for the hierarchy, not the button's own flag, so a button under the hidden screen does
    // not count as shown.
    static bool Shown(Engine::Button* button) { return button->GetSceneObject().ActiveInHierarchy(); }
    static Common::Stores::Impls::GameData& Data() { return Storage::Instance().GameData(); }
    // Plays the rewarded ad on screen to its end.
    void WatchAd() { app.RunFrames(10); }

    // Members are built in this order and destroyed in reverse: the data directory exists before
    // the application and outlives it, and the world and scene data exist before the systems that
    // refer to them.
    Korvan::Testing::TempDataDir dataDir;
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World world;
    SceneData data;
    Engine::Systems systems{world, &data};
    GameOverMenuView* view = nullptr;
    int player = 0;
};

TEST_F(GameOverTest, ACrashOpensTheScreenAfterItsDelayAndPaysTheScoreTruncated) {
    // 12.9 counts as 12, which beats neither 12 nor 40, so both records must come out unchanged.
    Data().SetHighScore({{GameType::OneWay, 12}, {GameType::TwoWay, 40}});
    End(12.9f, true);
    EXPECT_EQ(FramesToShow(), 26) << "25 frames of 0.02 s wait out 0.5 s; the screen opens on the next";
    // The text rounds 12.9 to 13, while the payout drops the fraction: 1000 at the start plus 12
    // gives 1012.
    EXPECT_EQ(view->_score->GetText(), "13");
    EXPECT_EQ(view->_distance->GetText(), "3.14km");
    EXPECT_EQ(view->_title->GetText(), "YOUR SCORE");
    EXPECT_EQ(Data().Currency(), 1012u);
    EXPECT_EQ(Data().HighScore(), (std::vector<HighScore>{{GameType::OneWay, 12}, {GameType::TwoWay, 40}}));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    float volume = 0.0f;
    ASSERT_TRUE(Engine::AudioMixer::Main().GetFloat(Engine::AudioMixer::kVolume, volume));
    EXPECT_EQ(volume, Engine::AudioMixer::kSilence);
    EXPECT_TRUE(Shown(view->_continue));
    EXPECT_TRUE(Shown(view->_claimX2));
    EXPECT_TRUE(Shown(view->_restart));
    EXPECT_TRUE(Shown(view->_mainMenu));

    // While it shows, nothing repeats.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Data().Currency(), 1012u);
    EXPECT_EQ(Data().HighScore()[0].score, 12u);
}

TEST_F(GameOverTest, HighScoreAndPayoutFollowTheTable) {
    struct Case {
        float score;
        std::uint32_t record, wantRecord, wantPaid;
    };
    // A float beyond this range has no defined conversion to a 32-bit integer in C++, so the 1e10
    // and -4 rows need a clamp before the cast.
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const Case cases[] = {
        {12.9f, 12, 12, 12},     // fraction dropped
        {12.9f, 13, 13, 12},     // below the record: paid all the same
        {13.0f, 13, 13, 13},     // equal rewrites the same value
        {250.5f, 3, 250, 250},
        {1e10f, 7, kMax, kMax},  // saturates instead of wrapping
        {-4.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // An empty purse for each case makes the balance equal to the payout alone.
        Data().SetCurrency(0);
        Data().SetHighScore({{GameType::BombAttack, c.record}, {GameType::OneWay, 99}});
        GameOverSystem::UpdateHighScore(c.score, GameType::BombAttack);
        GameOverSystem::AddScore(c.score);
        EXPECT_EQ(Data().HighScore()[0].score, c.wantRecord);
        EXPECT_EQ(Data().HighScore()[1].score, 99u) << "other types keep theirs";
        EXPECT_EQ(Data().Currency(), c.wantPaid);
    }
    // A type with no entry stores nothing and still pays; the payout saturates on a full purse.
    Data().SetHighScore({{GameType::OneWay, 1}});
    // Plain 32-bit addition of 500 would wrap round to 494 here.
    Data().SetCurrency(kMax - 5);
    GameOverSystem::UpdateHighScore(500.0f, GameType::Multiplayer);
    GameOverSystem::AddScore(500.0f);
    EXPECT_EQ(Data().HighScore(), (std::vector<HighScore>{{GameType::OneWay, 1}}));
    EXPECT_EQ(Data().Currency(), kMax);
    // Reads the file itself, to check that the saturated balance reached the disk and not just the
    // object in memory.
    EXPECT_NE(Korvan::Testing::ReadText(dataDir.Path() / "GameData").find("4294967295"), std::string::npos);
}

TEST_F(GameOverTest, TheTitleNamesTheDuelsResultAndOnlyACrashOffersAContinue) {
    struct Case {
        std::optional<bool> win;
        bool canContinue;
        const char* title;
    };
    const Case cases[] = {
        {std::nullopt, false, "YOUR SCORE"}, {true, false, "YOU WIN!"}, {false, false, "GAME OVER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The view is driven directly, with no marker and no system pass, so the title and buttons
        // depend on these two calls alone.
        view->GameOverResult(1.0f, 0.0f, c.canContinue);
        view->UpdateTitle(c.win);
        EXPECT_EQ(view->_title->GetText(), c.title);
        EXPECT_FALSE(Shown(view->_continue));
    }
    view->Show();
    EXPECT_FALSE(Shown(view->_continue)) << "a run that may not continue never offers it";
    EXPECT_TRUE(Shown(view->_claimX2));
}

TEST_F(GameOverTest, WithoutARewardedAdNeitherTheContinueNorTheBonusShows) {
    Engine::AdsClient::Instance().Settings().fill = false;
    // Use the ready ad up, so that the next request finds no fill.
    Common::MobileAdsProxy::Instance().ShowReward([](bool) {});
    WatchAd();
    ASSERT_FALSE(Common::MobileAdsProxy::Instance().CanShowReward());
    // The run itself allows a continue, so a hidden button can come only from the missing ad.
    End(5.0f, true);
    ASSERT_GT(FramesToShow(), 0);
    EXPECT_FALSE(Shown(view->_continue));
    EXPECT_FALSE(Shown(view->_claimX2));
}

TEST_F(GameOverTest, AContinuePostsItsEventOnceAndIsNeverPaidTwice) {
    End(100.7f, true);
    ASSERT_GT(FramesToShow(), 0);
    ASSERT_EQ(Data().Currency(), 1100u);

    // Skipped to the end without the reward: nothing changes.
    Engine::AdsClient::Instance().Settings().earnReward = false;
    view->_continue->onClick.Emit();
    WatchAd();
    EXPECT_TRUE(view->IsShowing());
    EXPECT_TRUE(world.Filter<ContinueGameComponent>().IsEmpty());
    EXPECT_TRUE(Shown(view->_continue));

    Engine::AdsClient::Instance().Settings().earnReward = true;
    view->_continue->onClick.Emit();
    // Runs application frames without the systems: a full pass would consume and clear the event
    // before the test could count it.
    for (int i = 0; i < 20 && world.Filter<ContinueGameComponent>().IsEmpty(); ++i) app.RunFrame();
    ASSERT_EQ(world.Filter<ContinueGameComponent>().Count(), 1);
    EXPECT_FALSE(view->IsShowing());

    // The pass with the pending continue: the screen is hidden and the marker expired, but the
    // run is being continued, not ended again.
    auto& info = world.GetPool<GameplayInfoComponent>().Get(player);
    // An arbitrary value that a restarted run would overwrite.
    info.timeLeft = 42.0f;
    // GameOverSystem runs while the marker is still on the player, so it must heed the event
    // itself; paying again would make the balance 1200.
    systems.Run();
    EXPECT_EQ(Data().Currency(), 1100u);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_TRUE(world.Filter<ContinueGameComponent>().IsEmpty()) << "cleared at the end of the pass";
    EXPECT_FALSE(world.GetPool<GameOverComponent>().Has(player));
    EXPECT_TRUE(world.GetPool<RespawnComponent>().Get(player).reset);
    ASSERT_TRUE(world.GetPool<UnbreakableComponent>().Has(player));
    // Protection starts counting from zero, so the continued run gets its full length.
    EXPECT_EQ(world.GetPool<UnbreakableComponent>().Get(player).time, 0.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(data.gameplayMenuView->GetSceneObject().ActiveSelf());
    EXPECT_EQ(info.score, 100.7f);
    EXPECT_EQ(info.timeLeft, 42.0f) << "the run's values go on untouched";

    // A second end pays the whole score again and offers no continue, though the bonus again.
    End(150.2f, true);
    ASSERT_GT(FramesToShow(), 0);
    EXPECT_EQ(Data().Currency(), 1250u);
    EXPECT_FALSE(Shown(view->_continue));
    EXPECT_TRUE(Shown(view->_claimX2));
}

TEST_F(GameOverTest, AContinueWithoutAnEndedRunDoesNothingAndIsCleared) {
    // The event sits on an entity of its own, and the player has no GameOverComponent, so there is
    // no run to revive.
    world.GetPool<ContinueGameComponent>().Add(world.NewEntity());
    systems.Run();
    EXPECT_TRUE(world.Filter<ContinueGameComponent>().IsEmpty());
    EXPECT_FALSE(world.GetPool<RespawnComponent>().Get(player).reset);
    EXPECT_FALSE(world.GetPool<UnbreakableComponent>().Has(player));
    EXPECT_FALSE(data.gameplayMenuView->GetSceneObject().ActiveSelf());
}

TEST_F(GameOverTest, TheBonusPaysFiveHundredOncePerShowingOnlyWhenWatched) {
    // A score of zero pays nothing, so a change in the balance can come from the bonus alone.
    End(0.0f, false);
    ASSERT_GT(FramesToShow(), 0);
    Engine::AdsClient::Instance().Settings().earnReward = false;
    view->_claimX2->onClick.Emit();
    WatchAd();
    EXPECT_EQ(Data().Currency(), 1000u);
    EXPECT_TRUE(Shown(view->_claimX2));

    Engine::AdsClient::Instance().Settings().earnReward = true;
    view->_claimX2->onClick.Emit();
    WatchAd();
    EXPECT_EQ(Data().Currency(), 1500u);
    EXPECT_FALSE(Shown(view->_claimX2));
}

TEST_F(GameOverTest, RestartAndMainMenuLeaveBehindAnInterstitialOrAtOnceWithoutOne) {
    struct Case {
        bool fill;
        Engine::Button* GameOverMenuView::*button;
        Common::SceneIndexes target;
    };
    // The rows with fill come first, while an interstitial is ready; each row without it has to
    // use up the one loaded before.
    const Case cases[] = {
        {true, &GameOverMenuView::_restart, Common::SceneIndexes::Game},
        {true, &GameOverMenuView::_mainMenu, Common::SceneIndexes::Menu},
        {false, &GameOverMenuView::_restart, Common::SceneIndexes::Game},
        {false, &GameOverMenuView::_mainMenu, Common::SceneIndexes::Menu},
    };
    End(3.0f, false);
    ASSERT_GT(FramesToShow(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " " << static_cast<int>(c.target));
        Common::SceneLoader::Reset();
        // Leaving sets the scale back to 1, so it is frozen again for each case. The ad therefore
        // has to play to its end while game time stands still.
        Engine::Time::SetTimeScale(0.0f);
        if (!c.fill) {
            // An interstitial shown uses up the ready one; with no fill no other comes.
            Engine::AdsClient::Instance().Settings().fill = false;
            Common::MobileAdsProxy::Instance().ShowInterstitial([] {});
            WatchAd();
        }
        (view->*c.button)->onClick.Emit();
        if (c.fill) {
            EXPECT_FALSE(Common::SceneLoader::GetLoadScene().has_value()) << "the ad shows first";
            WatchAd();
        }
        EXPECT_EQ(Common::SceneLoader::GetLoadScene(), std::optional(c.target));
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        Engine::AdsClient::Instance().Settings().fill = true;
        WatchAd();  // the next interstitial loads
    }
    // The single payout of 3 on top of the initial 1000, after four exits through the same screen.
    EXPECT_EQ(Data().Currency(), 1003u) << "leaving pays nothing more";
}

}
}
