/*
 * Drives the headless game through its console: RunKorvan's second argument is the script, which
 * `--script -` makes the game read from its input. The first test changes the ad settings between
 * two state lines and compares the JSON printed; the second sends commands that must be refused.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

TEST(ServicesConsole, AdsSettingsVolumeAndAnalyticsShowInTheRealGame) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--script", "-", "--data-dir", data.Path().string(), "--log-level", "error"},
                                  "state\n"
                                  "ads fill off\n"
                                  "ads reward skip\n"
                                  "ads duration 0\n"
                                  "frames 2\n"
                                  "state\n"
                                  "analytics\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    // The two state commands and analytics print one line each and the ads and frames commands
    // none, so the indexes below follow the script's order.
    ASSERT_EQ(lines.size(), 3u);
    const Json before = Json::parse(lines[0]), after = Json::parse(lines[1]);
    EXPECT_TRUE(before.contains("volume"));
    EXPECT_TRUE(before.contains("ads"));
    EXPECT_EQ(after["ads"]["fill"], false);
    EXPECT_EQ(after["ads"]["reward"], "skip");
    EXPECT_EQ(after["ads"]["duration"], 0);
    EXPECT_TRUE(after["ads"]["showing"].is_null());
    EXPECT_TRUE(Json::parse(lines[2])["events"].is_array());
}

TEST(ServicesConsole, PointerCommandsOnMissingOrBadWidgetsExit2) {
    TempDir data;
    for (const char* script : {"click NoSuchWidget\n", "up NoSuchWidget\n", "ads loud on\n", "down\n"}) {
        SCOPED_TRACE(script);
        const RunResult r = RunKorvan({"--headless", "--script", "-", "--data-dir", data.Path().string(), "--log-level", "error"},
                                      script);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(Json::parse(Lines(r.err)[0])["line"], 1);
    }
}
