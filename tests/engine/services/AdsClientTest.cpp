/*
 * Exercises the ad client through the calls a game makes: create an ad, load it, show it, and hear
 * its events. Time moves only when a test runs frames of 0.1 s, so each outcome can be pinned to a
 * frame number. Loading takes 0.2 s, and events arrive in later frames, never inside the call that
 * caused them. The on-screen side is checked through the AdPanel and AdBanner objects, and the
 * close button is pressed with real pointer events.
 */
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdsClient.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Korvan::Engine {

namespace {

// Every event an ad raised, as "event@frame".
struct Events {
    // The connected lambdas hold this, so an Events must stay alive and in place for as long as
    // frames can still raise events on its ad.
    std::vector<std::string> seen;
    void Add(const char* what) { seen.push_back(fmt::format("{}@{}", what, Time::FrameCount())); }
    void Listen(Ad& ad) {
        ad.OnAdLoaded.Connect([this] { Add("loaded"); });
        // An unexpected reason is recorded as "failed?", so it breaks the comparison with the
        // expected list.
        ad.OnAdFailedToLoad.Connect([this](const std::string& why) { Add(why == "No fill" ? "failed" : "failed?"); });
        ad.OnAdClosed.Connect([this] { Add("closed"); });
        // Only rewarded ads have a reward signal, so the cast picks them out and other formats
        // skip this.
        if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) rewarded->OnUserEarnedReward.Connect([this] { Add("earned"); });
    }
};

}

class AdsClientTest : public ::testing::Test {
protected:
    AdsClientTest() {
        Screen::Reset();
        ads.Settings().loadSeconds = 0.2f;  // two frames
        ads.Settings().durationSeconds = 0.5f;
    }

    // Tests also ask for the panel while it is hidden, so the search has to find inactive objects.
    // front() needs at least one match.
    SceneObject& Panel() { return *app.Scenes().FindObjects("AdPanel").front(); }
    std::string Countdown() { return app.Scenes().FindObjects("AdPanel/Countdown").front()->GetComponent<Text>()->GetText(); }
    // Presses and releases at the button's actual centre, so the click does not depend on fixed
    // layout numbers. The panel needs a frame afterwards to close.
    void ClickClose() {
        const glm::vec2 at = app.Scenes().FindObjects("AdPanel/Close").front()->GetComponent<RectTransform>()->ScreenRect().Center();
        EventSystem::Current().PointerDown(0, at);
        EventSystem::Current().PointerUp(0, at);
    }

    Application app{ApplicationOptions{.fps = 10}};  // 0.1 s frames
    // Members are initialised in the order they are declared, so the application exists before the
    // client is asked for.
    AdsClient& ads = AdsClient::Instance();
};

// A plain TEST, because each case builds its own Application and its frame numbers start again
// from 0.
TEST(AdsClientPaths, EveryFillAndRewardPathRaisesItsEventsInLaterFrames) {
    struct Case {
        const char* what;
        bool fill, earn, rewarded, closeEarly;
        float duration;
        std::vector<std::string> want;  // frames: load at 0, loaded at 2, shown after 3, closed early after 5
    };
    // Take the rewarded ad watched to its end: it loads at frame 2, is shown after frame 3, and
    // 0.5 s is five frames, so reward and close both come at 8, the reward first. Closing early or
    // skipping yields a close without a reward.
    const Case cases[] = {
        {"interstitial to its end", true, true, false, false, 0.5f, {"loaded@2", "closed@8"}},
        {"rewarded watched to its end", true, true, true, false, 0.5f, {"loaded@2", "earned@8", "closed@8"}},
        {"rewarded, the viewer skips", true, false, true, false, 0.5f, {"loaded@2", "closed@8"}},
        {"rewarded closed early", true, true, true, true, 0.5f, {"loaded@2", "closed@6"}},
        {"interstitial closed early", true, true, false, true, 0.5f, {"loaded@2", "closed@6"}},
        {"rewarded lasting 0 s: closes the next frame", true, true, true, false, 0.0f, {"loaded@2", "earned@4", "closed@4"}},
        {"no fill: interstitial", false, true, false, false, 0.5f, {"failed@2"}},
        {"no fill: rewarded", false, true, true, false, 0.5f, {"failed@2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Application run{ApplicationOptions{.fps = 10}};  // 0.1 s frames, counted from 0
        AdsClient& client = AdsClient::Instance();
        client.Settings() = {c.fill, c.earn, c.duration, 0.2f};
        std::shared_ptr<Ad> ad;
        if (c.rewarded) ad = client.CreateRewarded("reward-unit");
        else ad = client.CreateInterstitial("interstitial-unit");
        Events events;
        events.Listen(*ad);
        ad->Load();
        // Load must return before it reports anything, so listeners connected right after it would
        // still hear the result.
        EXPECT_TRUE(events.seen.empty());
        run.RunFrames(3);
        EXPECT_EQ(ad->IsLoaded(), c.fill);
        EXPECT_EQ(client.AnyLoaded(ad->Format()), c.fill);
        if (c.fill) {
            // Show is called on the concrete type; the cast matches the Create call chosen above
            // by the same flag.
            if (c.rewarded) static_cast<RewardedAd&>(*ad).Show();
            else static_cast<InterstitialAd&>(*ad).Show();
            EXPECT_EQ(client.Showing(), ad.get());
            EXPECT_FALSE(ad->IsLoaded());  // shown ads are used up
            run.RunFrame();
            if (c.closeEarly) {
                // The click falls after frame 5 and the close is heard at 6, so pressing the
                // button does not raise the event by itself.
                run.RunFrame();
                const glm::vec2 at = run.Scenes().FindObjects("AdPanel/Close").front()->GetComponent<RectTransform>()->ScreenRect().Center();
                EventSystem::Current().PointerDown(0, at);
                EventSystem::Current().PointerUp(0, at);
            }
        }
        // The longest case is over by frame 8. The extra frames would reveal an event raised
        // twice.
        run.RunFrames(10);
        EXPECT_EQ(events.seen, c.want);
        EXPECT_EQ(client.Showing(), nullptr);
        EXPECT_FALSE(run.Scenes().FindObjects("AdPanel").front()->ActiveSelf());
    }
}

TEST_F(AdsClientTest, TheCountdownRunsOnRealTimeWhileTheGameIsPausedAndThePanelCoversEverything) {
    ads.Settings().durationSeconds = 2.0f;
    auto ad = ads.CreateRewarded("unit");
    ad->Load();
    app.RunFrames(3);
    // With a time scale of 0 the game's clock stands still, so only unscaled time can bring the
    // countdown down.
    Time::SetTimeScale(0.0f);
    ad->Show();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_EQ(Countdown(), "2");
    EXPECT_EQ(app.Scenes().FindObjects("AdPanel/Title").front()->GetComponent<Text>()->GetText(), "REWARDED VIDEO");
    app.RunFrames(5);
    // The remaining seconds are rounded up: 1.5 shows as 2 and 0.9 as 1.
    EXPECT_EQ(Countdown(), "2");  // 1.5 s left
    app.RunFrames(6);
    EXPECT_EQ(Countdown(), "1");  // 0.9 s left
    // The backdrop swallows a tap anywhere but the close button.
    EXPECT_EQ(EventSystem::Current().Raycast({640, 700}).object->Name(), "Backdrop");
    // 5 + 6 + 9 frames make the full 2 s, after which the ad has closed by itself.
    app.RunFrames(9);
    EXPECT_EQ(ads.Showing(), nullptr);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(AdsClientTest, TheBannerShowsOnlyWhenLoadedAndShownWhicheverComesFirst) {
    auto banner = ads.CreateBanner("banner-unit");
    Events events;
    events.Listen(*banner);
    banner->Load();
    EXPECT_FALSE(banner->IsShown());  // hidden as made
    app.RunFrames(3);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_FALSE(ads.BannerVisible());
    banner->Show();
    EXPECT_TRUE(ads.BannerVisible());
    const Rect strip = app.Scenes().FindObjects("AdBanner/Strip").front()->GetComponent<RectTransform>()->ScreenRect();
    // The y of a screen rect is measured from the top, so its lower edge is y plus height, on a
    // screen 720 high.
    EXPECT_FLOAT_EQ(strip.y + strip.height, 720.0f);  // on the bottom edge
    banner->Hide();
    EXPECT_FALSE(ads.BannerVisible());

    // Shown before it loads: visible as soon as it has.
    auto second = ads.CreateBanner("banner-unit");
    second->Show();
    second->Load();
    EXPECT_FALSE(ads.BannerVisible());
    app.RunFrames(3);
    EXPECT_TRUE(ads.BannerVisible());
    second->Destroy();
    EXPECT_FALSE(ads.BannerVisible());
    // Only the first banner is listened to, so the second one's load does not appear.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded@2"}));
}

TEST_F(AdsClientTest, ADestroyedOrDroppedAdHearsNothingAndBadCallsAreRefused) {
    Korvan::Testing::LogCapture log;
    Events events;
    auto destroyed = ads.CreateInterstitial("unit");
    events.Listen(*destroyed);
    destroyed->Load();
    destroyed->Destroy();
    {
        // The block's end drops the test's reference while the load is still under way; nothing
        // may be raised for it later.
        auto dropped = ads.CreateRewarded("unit");
        events.Listen(*dropped);
        dropped->Load();
    }
    app.RunFrames(5);
    EXPECT_TRUE(events.seen.empty());

    auto early = ads.CreateRewarded("unit");
    early->Show();  // not loaded
    destroyed->Load();
    // One error for showing an ad that is not loaded, one for loading an ad already destroyed.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(ads.Showing(), nullptr);

    ads.SetTestDeviceIds({"0123456789abcdef0123456789ABCDEF", "short", "0123456789abcdef0123456789abcdeg"});
    // The accepted id has 32 hexadecimal digits in mixed case. The others are too short or end in
    // a g, and each adds one error to the two above.
    EXPECT_EQ(ads.TestDeviceIds(), (std::vector<std::string>{"0123456789abcdef0123456789ABCDEF"}));
    EXPECT_EQ(log.Errors().size(), 4u);
}

TEST_F(AdsClientTest, ASecondAdShownOverTheFirstClosesUnseenSoItsCallerStillHearsAClose) {
    auto first = ads.CreateInterstitial("unit");
    auto second = ads.CreateRewarded("unit");
    first->Load();
    second->Load();
    app.RunFrames(3);
    Events events;
    // Connected after loading, so the list holds only what follows from Show.
    events.Listen(*second);
    first->Show();
    Korvan::Testing::LogCapture log;
    second->Show();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(ads.Showing(), first.get());
    app.RunFrame();
    // The refused ad closes one frame after its Show, without a reward, while the first stays on
    // screen.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"closed@4"}));
}

TEST_F(AdsClientTest, InitialisationAnswersNextFrameAndThePanelsOutliveSceneLoads) {
    int initialised = 0;
    ads.Initialize([&] { ++initialised; });
    EXPECT_EQ(initialised, 0);
    app.RunFrame();
    EXPECT_EQ(initialised, 1);

    app.Scenes().Register(1, "Next", [](Scene&) {});
    app.Scenes().LoadScene(1);
    app.RunFrame();
    // The reference held by the fixture must stay valid across the load.
    EXPECT_EQ(&AdsClient::Instance(), &ads);
    auto ad = ads.CreateInterstitial("unit");
    ad->Load();
    app.RunFrames(3);
    ad->Show();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    ClickClose();
    app.RunFrame();
    EXPECT_FALSE(Panel().ActiveSelf());
}

}
