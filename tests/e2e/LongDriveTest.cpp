#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

RunResult Drive(const std::string& mode, const std::string& script, const TempDir& data,
                std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--seed", "7", "--mode", mode, "--data-dir", data.Path().string(),
                                     "--log-level", "error", "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args, script);
}

std::vector<Json> States(const RunResult& r) {
    std::vector<Json> states;
    for (const auto& line : Lines(r.out)) states.push_back(Json::parse(line));
    return states;
}

}

// The console's continue goes on after every crash, also once the screen no longer offers one,
// and the run's numbers carry on through each.
TEST(LongDrive, ContinueCommandGoesOnAfterEveryCrash) {
    TempDir data;
    std::string script = "ads duration 0\nwait Startup\njoystick 0.3 1\n";
    for (int i = 0; i < 3; ++i) script += "wait GameOverMenuView 150\nstate\ncontinue\nframes 2\nstate\n";
    const RunResult r = Drive("one-way", script, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 6u);
    double distance = 0.0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Json& crashed = states[2 * i];
        const Json& going = states[2 * i + 1];
        ASSERT_TRUE(crashed["gameOver"]["visible"].get<bool>());
        EXPECT_EQ(crashed["gameOver"]["buttons"]["continue"], i == 0) << "the screen offers only the first";
        EXPECT_GT(crashed["player"]["distance"].get<double>(), distance);
        distance = crashed["player"]["distance"].get<double>();
        EXPECT_FALSE(going["gameOver"]["visible"].get<bool>());
        EXPECT_EQ(going["timeScale"], 1);
        EXPECT_FALSE(going["player"]["unbreakable"].is_null());
        EXPECT_GE(going["player"]["distance"].get<double>(), distance);
    }
}

// Where there is nothing to continue, the command says so and stops the script.
TEST(LongDrive, ContinueCommandRefusesWithoutACrashToContinue) {
    struct Case {
        const char* mode;
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"one-way", "wait Startup\nframes 10\ncontinue\n", "no game-over screen is showing"},
        {"time-attack", "ads duration 0\nwait Startup\njoystick 0 1\nwait GameOverMenuView 150\ncontinue\n",
         "this end of the run cannot be continued"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir data;
        const RunResult r = Drive(c.mode, c.script, data);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}
