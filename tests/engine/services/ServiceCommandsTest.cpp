/*
 * Feeds command scripts to an AutomationConsole and checks the code it returns, the JSON it prints
 * and the engine state it leaves. The fixture registers the service and audio commands on a
 * console of its own and points the data directory at a temporary one. Ads settings, events and
 * the volume are reached through shared instances, so the tests can set or read them directly and
 * compare them with what a command reports.
 */
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/audio/AudioCommands.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Paths.h"
#include "engine/services/AdsClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/ServiceCommands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace Korvan::Engine {

class ServiceCommandsTest : public ::testing::Test {
protected:
    ServiceCommandsTest() {
        Paths::SetDataDir(data.Path());
        ServiceCommands::Register(console);
        AudioCommands::Register(console);
    }
    ~ServiceCommandsTest() override { Paths::Reset(); }

    // Both streams are emptied first, so out holds the output of this script alone and State can
    // parse it as one JSON document.
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return console.Run(in, err);
    }
    nlohmann::ordered_json State() {
        EXPECT_EQ(Run("state"), 0) << err.str();
        return nlohmann::ordered_json::parse(out.str());
    }

    // Order matters: console refers to app and out, so it is declared after them and destroyed
    // before them.
    Korvan::Testing::TempDir data;
    Application app;
    std::ostringstream out, err;
    AutomationConsole console{app, out};
};

TEST_F(ServiceCommandsTest, AdsSettingsAndTheStateSectionsFollowTheCommands) {
    nlohmann::ordered_json state = State();
    EXPECT_TRUE(state["ads"].is_null());  // no ads client yet
    EXPECT_EQ(state["volume"], 0);

    ASSERT_EQ(Run("ads fill off\nads reward skip\nads duration 0\n"), 0) << err.str();
    const AdsSettings& settings = AdsClient::Instance().Settings();
    EXPECT_FALSE(settings.fill);
    EXPECT_FALSE(settings.earnReward);
    EXPECT_FLOAT_EQ(settings.durationSeconds, 0.0f);
    ASSERT_EQ(Run("ads fill on\nads reward earn\nads duration 2.5\n"), 0) << err.str();

    auto ad = AdsClient::Instance().CreateInterstitial("unit");
    ad->Load();
    AudioMixer::Main().SetFloat("volume", -80.0f);
    app.RunFrames(40);
    ad->Show();
    state = State();
    EXPECT_EQ(state["volume"], -80);
    // Comparing the dumped text checks the order of the keys too, which ordered_json keeps.
    EXPECT_EQ(state["ads"].dump(),
              R"({"interstitial":false,"rewarded":false,"banner":false,"bannerVisible":false,"showing":"interstitial",)"
              R"("fill":true,"reward":"earn","duration":2.5})");

    // 1e39 is above the largest float, about 3.4e38, and the last script leaves out the value.
    for (const char* bad : {"ads fill maybe", "ads duration -1", "ads duration 1e39", "ads colour red", "ads fill"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(bad), 2);
    }
}

TEST_F(ServiceCommandsTest, AnalyticsPrintsTheEventsSoFar) {
    ASSERT_EQ(Run("analytics"), 0);
    EXPECT_EQ(out.str(), "{\"events\":[]}\n");
    AnalyticsClient::Instance().LogEvent("OneWayMode");
    app.RunFrames(6);
    AnalyticsClient::Instance().LogEvent("ContinueButton");
    ASSERT_EQ(Run("analytics"), 0);
    const auto events = nlohmann::json::parse(out.str())["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "OneWayMode");
    EXPECT_EQ(events[1]["event"], "ContinueButton");
    // Six frames of 1/60 s ran between the two events, hence frame 6 and 6/60 = 0.1 s.
    EXPECT_EQ(events[1]["frame"], 6);
    EXPECT_NEAR(events[1]["time"].get<double>(), 0.1, 1e-6);
}

}
