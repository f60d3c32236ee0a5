/*
 * Drives a test car through console scripts given to the real program and judges it by exit code,
 * standard output and standard error. RunCarScript starts a headless one-way run for each script;
 * the tests then parse the JSON lines that come back. One test follows a car through throttle,
 * brake and reverse, the other gives faulty commands.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {
// Each run gets a data directory of its own, which lasts until the program has ended, so no run
// sees what another has saved.
RunResult RunCarScript(const std::string& script) {
    TempDir data;
    return RunKorvan({"--headless", "--mode", "one-way", "--script", "-", "--data-dir", data.Path().string(), "--log-level", "error"},
                     script);
}
}

TEST(CarConsole, ABareCarDrivesBrakesAndReversesOnTheTestRoad) {
    const RunResult run = RunCarScript(
        "wait Startup\n"  // a test car lives in the scene that is open when it is placed
        "state\n"
        "car CarCompact\n"
        "frames 30\n"
        "carinput 1 0 0\n"
        "seconds 10\n"
        "state\n"
        "carinput 0 1 0\n"
        "seconds 6\n"
        "state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    // One line for each state command: before the car, after 10 s of throttle, after 6 s of brake.
    // Fatal, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Json::parse(lines[0])["car"].is_null());
    const Json driving = Json::parse(lines[1]);
    EXPECT_GT(driving["car"]["speed"].get<double>(), 100.0);
    EXPECT_GT(driving["car"]["gear"].get<int>(), 1);
    EXPECT_EQ(driving["car"]["wheelsOnGround"].get<int>(), 4);
    EXPECT_NEAR(driving["car"]["position"]["x"].get<double>(), 0.0, 0.5);
    EXPECT_GT(driving["physics"]["bodies"].get<int>(), 1);
    // Held brake: it stops, then reverse engages and the brake drives it backwards.
    const Json reversing = Json::parse(lines[2]);
    EXPECT_EQ(reversing["car"]["gear"].get<int>(), -1);
    // Speed is signed, so below -5 means moving backwards and not merely slow.
    EXPECT_LT(reversing["car"]["speed"].get<double>(), -5.0);
}

TEST(CarConsole, BadCarCommandsFailWithOneLine) {
    // In turn: an unknown car, input with no car placed, a missing name, and too few input values
    // after a valid car.
    for (const char* script : {"car Nope\n", "carinput 1 0 0\n", "car\n", "car CarCompact\ncarinput 1\n"}) {
        SCOPED_TRACE(script);
        const RunResult run = RunCarScript(script);
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(Json::parse(Lines(run.err)[0]).contains("error"));
    }
}
