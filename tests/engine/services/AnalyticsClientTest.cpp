/*
 * Checks that analytics events go into a file of JSON lines and into a list in memory, and that
 * the dependency check reports whether the data directory can be used. The fixture points the data
 * directory into a temporary one, so the tests read back what the client wrote. Time comes from
 * frames of 0.1 s, which makes the recorded times predictable.
 */
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/services/AnalyticsClient.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace Korvan::Engine {

class AnalyticsClientTest : public ::testing::Test {
protected:
    AnalyticsClientTest() { Paths::SetDataDir(data / "korvan"); }
    // The path is put back first; then app is destroyed, and the temporary directory last, because
    // data is declared before app.
    ~AnalyticsClientTest() override { Paths::Reset(); }

    // parse throws on a line that is not complete JSON, so a half-written or joined line fails the
    // test.
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Korvan::Testing::ReadText(data / "korvan" / AnalyticsClient::kFileName));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    Korvan::Testing::TempDir data;
    Application app{ApplicationOptions{.fps = 10}};
};

TEST_F(AnalyticsClientTest, EventsAreAppendedAsJsonLinesWithTheirTime) {
    std::filesystem::create_directories(data / "korvan");
    // A line already in the file must survive, which shows that the client appends and does not
    // start the file afresh.
    Korvan::Testing::WriteText(data / "korvan" / AnalyticsClient::kFileName, R"({"event":"FromAnEarlierRun"})" "\n");
    AnalyticsClient& analytics = AnalyticsClient::Instance();
    analytics.LogEvent("OneWayMode");
    app.RunFrames(3);
    analytics.LogEvent("ContinueButton");

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "FromAnEarlierRun");
    EXPECT_EQ(lines[1]["event"], "OneWayMode");
    EXPECT_EQ(lines[2]["event"], "ContinueButton");
    EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>(), 0.0);
    // Three frames of 0.1 s after the start.
    EXPECT_NEAR(lines[2]["time"].get<double>(), 0.3, 1e-6);
    EXPECT_EQ(lines[2]["frame"], 3);
    EXPECT_EQ(lines[2]["utc"].get<std::string>().size(), 20u);  // 2026-01-02T03:04:05Z
    // This run's events only.
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[1].name, "ContinueButton");
}

TEST_F(AnalyticsClientTest, TheDependencyCheckAnswersInALaterFrameAndAnUnwritableDirectoryFailsIt) {
    std::vector<std::string> answers;
    auto record = [&](AnalyticsClient::DependencyStatus status, const std::string& detail) {
        answers.push_back(std::string(AnalyticsClient::StatusName(status)) + (detail.empty() ? "" : ": " + detail));
    };
    AnalyticsClient::Instance().CheckAndFixDependencies(record);
    EXPECT_TRUE(answers.empty());
    app.RunFrame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "Available");

    // The data directory would have to be made inside a plain file.
    Korvan::Testing::WriteText(data / "file", "x");
    // The client already exists, so it must pick up the new directory and not hold on to the old
    // one.
    Paths::SetDataDir(data / "file" / "korvan");
    Korvan::Testing::LogCapture log;
    AnalyticsClient::Instance().CheckAndFixDependencies(record);
    app.RunFrame();
    ASSERT_EQ(answers.size(), 2u);
    // rfind with position 0 tests for a prefix; the detail after it is left open, though the space
    // shows it is set off from the status.
    EXPECT_EQ(answers[1].rfind("UnavailableOther: ", 0), 0u);
    // Errors logged by the check itself are set aside, so that only those from LogEvent are
    // counted.
    const std::size_t before = log.Errors().size();
    AnalyticsClient::Instance().LogEvent("TestDrive");
    AnalyticsClient::Instance().LogEvent("TestDrive");
    EXPECT_EQ(log.Errors().size(), before + 1 + 2);  // the directory each time, the file once
    // Events are kept in memory even when they cannot be written.
    EXPECT_EQ(AnalyticsClient::Instance().Events().size(), 2u);
}

}
