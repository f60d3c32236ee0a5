/*
 * Checks the proxy between the game and AdsClient: it requests a rewarded, an interstitial and a
 * banner ad once the client has started, runs the caller's continuation when an ad closes or at
 * once when none is ready, and then requests anew. A banner follows the last show or hide, even
 * one made before it loaded. The tests steer the client through its Settings and move time in
 * frames of 0.1 s, so loads and closes fall within known numbers of frames.
 */
#include "common/services/MobileAdsProxy.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdsClient.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Korvan::Common {

using Engine::AdsClient;
using Engine::AdFormat;

class MobileAdsProxyTest : public ::testing::Test {
protected:
    MobileAdsProxyTest() {
        // 0.2 s and 0.3 s at 10 frames a second. Set before a proxy exists, so its first requests
        // already load this way.
        AdsClient::Instance().Settings() = {true, true, 0.3f, 0.2f};  // loads in 2 frames, ads last 3
    }

    MobileAdsProxy& MakeProxy(const char* name = "MobileAdsProxy") {
        return Engine::CreateObject(name).AddComponent<MobileAdsProxy>();
    }
    // Creation, the client's initialisation, the loads.
    MobileAdsProxy& ReadyProxy() {
        MobileAdsProxy& proxy = MakeProxy();
        // One frame for the client's start and two for the loads, with one to spare.
        app.RunFrames(4);
        return proxy;
    }
    // Clicks the middle of the ad's close button, down and up at the same point. An ad must be on
    // screen, since front() needs a button to have been found.
    void ClickClose() {
        const glm::vec2 at =
            app.Scenes().FindObjects("AdPanel/Close").front()->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::EventSystem::Current().PointerDown(0, at);
        Engine::EventSystem::Current().PointerUp(0, at);
    }

    Engine::Application app{Engine::ApplicationOptions{.fps = 10}};
};

TEST_F(MobileAdsProxyTest, InstanceFailsUntilAProxyExists) {
    try {
        MobileAdsProxy::Instance();
        FAIL() << "no proxy yet";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "MobileAds not created");
    }
    MobileAdsProxy& proxy = MakeProxy();
    EXPECT_EQ(&MobileAdsProxy::Instance(), &proxy);
    // The ids are there as soon as the proxy is made: no frame has run yet.
    EXPECT_EQ(AdsClient::Instance().TestDeviceIds().size(), 3u);
}

TEST_F(MobileAdsProxyTest, TheClientsStartRequestsAllThreeFormats) {
    MakeProxy();
    app.RunFrame();  // the client answers its initialisation: the requests go out
    // The requests have only just gone out and loads take two frames, so nothing is ready.
    EXPECT_FALSE(MobileAdsProxy::Instance().CanShowReward());
    app.RunFrames(3);
    EXPECT_TRUE(MobileAdsProxy::Instance().CanShowReward());
    EXPECT_TRUE(AdsClient::Instance().AnyLoaded(AdFormat::Interstitial));
    EXPECT_TRUE(AdsClient::Instance().AnyLoaded(AdFormat::Banner));
    EXPECT_FALSE(AdsClient::Instance().BannerVisible());  // hidden until a run asks for it
}

TEST_F(MobileAdsProxyTest, ShowRewardRunsEachCallsContinuationExactlyOnceWithWhetherItWasEarned) {
    MobileAdsProxy& proxy = ReadyProxy();
    std::vector<std::string> calls;
    // Makes a continuation that notes its name and result in calls. It keeps only the pointer in
    // name, which stays valid because string literals are passed.
    auto continuation = [&](const char* name) { return [&calls, name](bool earned) { calls.push_back(std::string(name) + (earned ? ":earned" : ":not")); }; };

    proxy.ShowReward(continuation("watched"));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(proxy.CanShowReward());  // on screen
    // Three frames of ad, two to load the next one, one to spare.
    app.RunFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"watched:earned"}));
    ASSERT_TRUE(proxy.CanShowReward());  // asked again when it closed

    proxy.ShowReward(continuation("closed early"));
    // One frame into a three-frame ad, so the close comes before the reward is earned.
    app.RunFrame();
    ClickClose();
    app.RunFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"watched:earned", "closed early:not"}));

    // Now the ad runs its full length and still earns nothing; the continuation must run all the
    // same, with false.
    AdsClient::Instance().Settings().earnReward = false;
    ASSERT_TRUE(proxy.CanShowReward());
    proxy.ShowReward(continuation("skipped"));
    app.RunFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"watched:earned", "closed early:not", "skipped:not"}));
}

// A second request while one ad is on screen finds none ready and gets false at once; its new
// request must not take the ad on screen away, whose own continuation runs when it closes.
TEST_F(MobileAdsProxyTest, ARequestWhileAnAdIsOnScreenLeavesThatAdsContinuation) {
    MobileAdsProxy& proxy = ReadyProxy();
    std::vector<std::string> calls;
    proxy.ShowReward([&](bool earned) { calls.push_back(earned ? "first:earned" : "first:not"); });
    app.RunFrame();
    ASSERT_NE(AdsClient::Instance().Showing(), nullptr);
    proxy.ShowReward([&](bool earned) { calls.push_back(earned ? "second:earned" : "second:not"); });
    // Recorded before any further frame: the second caller gets its answer inside ShowReward.
    EXPECT_EQ(calls, (std::vector<std::string>{"second:not"}));
    EXPECT_NE(AdsClient::Instance().Showing(), nullptr) << "the first ad is still on screen";
    app.RunFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"second:not", "first:earned"}));
    app.RunFrames(3);
    EXPECT_TRUE(proxy.CanShowReward()) << "a fresh one loaded after the close";
}

TEST_F(MobileAdsProxyTest, WithNothingLoadedTheContinuationRunsAtOnceAndANewRequestGoesOut) {
    // Set before the proxy is made, so its first requests already come back empty.
    AdsClient::Instance().Settings().fill = false;
    MobileAdsProxy& proxy = ReadyProxy();
    Korvan::Testing::LogCapture log;
    std::vector<bool> rewards;
    proxy.ShowReward([&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(rewards, (std::vector<bool>{false}));  // before returning
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Cannot show reward video"}));

    int closed = 0;
    // As with the reward, the continuation must run before the call returns.
    proxy.ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    proxy.ShowInterstitial(nullptr);  // no continuation: only a new request

    // The new requests fill once the network does.
    AdsClient::Instance().Settings().fill = true;
    app.RunFrames(3);
    EXPECT_TRUE(proxy.CanShowReward());
    EXPECT_TRUE(AdsClient::Instance().AnyLoaded(AdFormat::Interstitial));
    proxy.ShowInterstitial([&] { ++closed; });
    // An ad is on screen this time, so the count stays at 1 until it closes.
    EXPECT_EQ(closed, 1);
    EXPECT_NE(AdsClient::Instance().Showing(), nullptr);
    // Four frames outlast the three-frame ad, whose close brings the count to 2.
    app.RunFrames(4);
    EXPECT_EQ(closed, 2);
    // The reward continuation already answered with false must not be called again by later loads
    // or closes.
    EXPECT_EQ(rewards.size(), 1u);
    app.RunFrames(3);
    EXPECT_TRUE(AdsClient::Instance().AnyLoaded(AdFormat::Interstitial));
}

TEST_F(MobileAdsProxyTest, ABannerHiddenBeforeItLoadsStaysHiddenAndShowAndHideWorkOnceLoaded) {
    MobileAdsProxy& proxy = MakeProxy();
    app.RunFrame();  // requests out, nothing loaded yet
    // The load finishes after this call and must not bring the banner up by itself.
    proxy.HideBanner();
    app.RunFrames(3);
    EXPECT_FALSE(AdsClient::Instance().BannerVisible());
    proxy.ShowBanner();
    EXPECT_TRUE(AdsClient::Instance().BannerVisible());
    proxy.HideBanner();
    EXPECT_FALSE(AdsClient::Instance().BannerVisible());
}

TEST_F(MobileAdsProxyTest, ABannerShownBeforeItLoadsAppearsAsSoonAsItHas) {
    MobileAdsProxy& proxy = MakeProxy();
    proxy.ShowBanner();  // before the client has even started
    app.RunFrame();
    // The wish is remembered, but the one frame so far only starts the client and sends the
    // request.
    EXPECT_FALSE(AdsClient::Instance().BannerVisible());
    app.RunFrames(3);
    EXPECT_TRUE(AdsClient::Instance().BannerVisible());
}

TEST_F(MobileAdsProxyTest, ASecondProxyRemovesItselfAndLeavesTheFirstUntouched) {
    MobileAdsProxy& first = ReadyProxy();
    MakeProxy("Second");
    app.RunFrame();
    EXPECT_TRUE(app.Scenes().FindObjects("Second").empty());
    EXPECT_EQ(&MobileAdsProxy::Instance(), &first);
    EXPECT_TRUE(first.CanShowReward());
    // An empty scene replaces the current one; the proxy must survive the change and stay the
    // instance.
    app.Scenes().Register(1, "Next", [](Engine::Scene&) {});
    app.Scenes().LoadScene(1);
    app.RunFrame();
    EXPECT_EQ(&MobileAdsProxy::Instance(), &first);
}

TEST_F(MobileAdsProxyTest, ARequestThatFailsIsLoggedAndTheProxyStaysUsable) {
    Korvan::Testing::LogCapture log;
    MobileAdsProxy& proxy = MakeProxy();
    // Cleared before the first frame, because the requests go out when the client answers its
    // initialisation there.
    proxy.interstitialAdUnitId.clear();
    proxy.rewardAdUnitId.clear();
    proxy.bannerAdUnitId.clear();
    app.RunFrames(4);
    const auto errors = log.Errors();
    // Fatal, since the lines below index three errors, in the order reward, interstitial, banner.
    ASSERT_EQ(errors.size(), 3u);
    // rfind(prefix, 0) == 0 tests for a prefix only, so the reason that follows may vary.
    EXPECT_EQ(errors[0].rfind("Request reward failed. ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Request interstitial failed. ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("Request banner failed. ", 0), 0u) << errors[2];
    int closed = 0;
    proxy.ShowInterstitial([&] { ++closed; });
    // With no banner at all, the call only has to return without throwing.
    proxy.ShowBanner();
    EXPECT_EQ(closed, 1);
}

}
