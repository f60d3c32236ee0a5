/*
 * Checks that the proxy passes each operation on as one event to AnalyticsClient and one info
 * line, that the dependency check made at the start only logs its outcome, and that the first
 * proxy stays the instance. The check answers in the frame after a proxy is made, so a test
 * chooses with RunFrame whether an event comes before or after it. Results are read back from the
 * client's list of events and from captured log lines.
 */
#include "common/services/AnalyticsProxy.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsClient.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvan::Common {

using Engine::AnalyticsClient;

// Points the data directory at a temporary one before a test makes its proxy, and resets it
// afterwards, since the setting is static and not tied to app.
class AnalyticsProxyTest : public ::testing::Test {
protected:
    AnalyticsProxyTest() { Engine::Paths::SetDataDir(data.Path()); }
    ~AnalyticsProxyTest() override { Engine::Paths::Reset(); }

    static AnalyticsProxy& MakeProxy(const char* name = "AnalyticsProxy") {
        return Engine::CreateObject(name).AddComponent<AnalyticsProxy>();
    }
    // The names of all recorded events, oldest first. Tests compare the whole list, so it must be
    // empty when such a test starts.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsClient::Instance().Events()) names.push_back(event.name);
        return names;
    }

    Korvan::Testing::TempDir data;
    Engine::Application app;
};

TEST_F(AnalyticsProxyTest, EachOperationLogsOneEventAndOneLineOfItsOwnName) {
    AnalyticsProxy& proxy = MakeProxy();
    app.RunFrame();  // the dependency check answers
    struct Case {
        // A pointer to member lets one loop call all ten operations.
        void (AnalyticsProxy::*operation)();
        const char* name;
    };
    const Case cases[] = {
        {&AnalyticsProxy::LuckyWheelDaily, "LuckyWheelDaily"}, {&AnalyticsProxy::LuckyWheelForVideo, "LuckyWheelForVideo"},
        {&AnalyticsProxy::TestDrive, "TestDrive"},             {&AnalyticsProxy::OneWayMode, "OneWayMode"},
        {&AnalyticsProxy::TwoWayMode, "TwoWayMode"},           {&AnalyticsProxy::TimeAttackMode, "TimeAttackMode"},
        {&AnalyticsProxy::BombAttackMode, "BombAttackMode"},   {&AnalyticsProxy::MultiPlayerMode, "MultiPlayerMode"},
        {&AnalyticsProxy::ContinueButton, "ContinueButton"},   {&AnalyticsProxy::Get2xButton, "Get2xButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the lines compared below are this operation's alone.
        Korvan::Testing::LogCapture log;
        const std::size_t before = AnalyticsClient::Instance().Events().size();
        (proxy.*c.operation)();
        // A fatal check, because the next line calls back(), which needs a list that is not empty.
        ASSERT_EQ(AnalyticsClient::Instance().Events().size(), before + 1);
        EXPECT_EQ(AnalyticsClient::Instance().Events().back().name, c.name);
        EXPECT_EQ(log.Lines(Engine::Log::Level::Info), (std::vector<std::string>{c.name}));
    }
}

TEST_F(AnalyticsProxyTest, InstanceFailsUntilAProxyExistsAndTheCheckIsOnlyLogged) {
    EXPECT_THROW(AnalyticsProxy::Instance(), std::invalid_argument);
    Korvan::Testing::LogCapture log;
    MakeProxy();
    AnalyticsProxy::Instance().OneWayMode();  // before the check has answered: logged all the same
    app.RunFrame();
    const auto info = log.Lines(Engine::Log::Level::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "Analytics service loaded"), info.end());
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"OneWayMode"}));
}

TEST_F(AnalyticsProxyTest, AFailedCheckIsAnErrorLineAndEventsStillGo) {
    Korvan::Testing::LogCapture log;
    // Replaces the fixture's directory before the proxy is made with one that cannot be created,
    // which makes the check answer UnavailableOther.
    Engine::Paths::SetDataDir("/proc/korvan-cannot-be-here");
    MakeProxy();
    app.RunFrame();
    const auto errors = log.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Could not resolve all analytics dependencies: UnavailableOther"), std::string::npos)
        << errors.back();
    AnalyticsProxy::Instance().TestDrive();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"TestDrive"}));
}

TEST_F(AnalyticsProxyTest, ASecondProxyRemovesItselfAndEventsKeepGoingToTheFirst) {
    AnalyticsProxy& first = MakeProxy();
    MakeProxy("Second");
    // One frame is enough for the second object to be gone.
    app.RunFrame();
    EXPECT_TRUE(app.Scenes().FindObjects("Second").empty());
    EXPECT_EQ(&AnalyticsProxy::Instance(), &first);
    AnalyticsProxy::Instance().Get2xButton();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Get2xButton"}));
}

}
