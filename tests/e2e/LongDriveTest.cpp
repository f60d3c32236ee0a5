#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

namespace {

// A one-way bot drive with a state line every ten seconds of game time and a continue right after
// each of the given samples (where an earlier drive of the same seed crashed).
std::string FarScript(int samples, const std::vector<int>& continueAfter) {
    std::string script = "ads duration 0\nwait Startup\n";
    for (int i = 0; i < samples; ++i) {
        script += "frames 600\nstate\n";
        if (std::find(continueAfter.begin(), continueAfter.end(), i) != continueAfter.end()) script += "continue\nframes 2\n";
    }
    return script;
}

}

// Past the place where the world moves back toward the origin, the drive goes on as before it:
// the odometer neither jumps nor stalls, the car stays on a road, the traffic stays around it and
// the display agrees. Crashes are continued: the drive is played again with a continue after each
// sample that showed one, as the same seed and inputs give the same drive.
TEST(LongDrive, TheRulesHoldWhereTheWorldMovesBack) {
    constexpr int kSamples = 74;  // 740 s: about 13.5 km at the bot's pace
    std::vector<int> continues;
    std::vector<Json> states;
    for (int attempt = 0; attempt < 6; ++attempt) {
        TempDir data;
        const RunResult r = Drive("one-way", FarScript(kSamples, continues), data, {"--autopilot"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        states = States(r);
        ASSERT_EQ(static_cast<int>(states.size()), kSamples);
        int crashed = -1;
        for (int i = 0; i < kSamples && crashed < 0; ++i) {
            const bool known = std::find(continues.begin(), continues.end(), i) != continues.end();
            if (states[static_cast<std::size_t>(i)]["gameOver"]["visible"].get<bool>() && !known) crashed = i;
        }
        if (crashed < 0) break;
        continues.push_back(crashed);
    }
    int shifts = 0;
    for (int i = 1; i < kSamples; ++i) {
        SCOPED_TRACE(i);
        const Json& was = states[static_cast<std::size_t>(i - 1)];
        const Json& now = states[static_cast<std::size_t>(i)];
        const auto crashedAt = [&](int sample) {
            return std::find(continues.begin(), continues.end(), sample) != continues.end();
        };
        ASSERT_TRUE(crashedAt(i) || !now["gameOver"]["visible"].get<bool>()) << "a crash left unanswered";
        // A crash and its respawn move the car about at will: only a clean stretch is measured.
        const bool clean = !crashedAt(i) && !crashedAt(i - 1);
        const Json& player = now["player"];
        const double z = player["position"]["z"].get<double>(), zWas = was["player"]["position"]["z"].get<double>();
        const double km = player["distance"].get<double>(), kmWas = was["player"]["distance"].get<double>();
        if (z < zWas - 4000.0) {
            ++shifts;
            EXPECT_NEAR(zWas - z, 8192.0, 500.0) << "one step back, and a drive of ten seconds on";
        }
        EXPECT_LT(z, 12288.0 + 1.0);
        EXPECT_EQ(player["origin"].get<double>(), -8192.0 * shifts);
        // Along the road as it would lie had the world never moved.
        const double driven = (z - player["origin"].get<double>()) - (zWas - was["player"]["origin"].get<double>());
        EXPECT_GE(km, kmWas) << "the odometer never goes back";
        if (clean) {
            EXPECT_GE(km - kmWas, driven / 1000.0 - 1e-3) << "it counts all that was driven";
            EXPECT_LT(km - kmWas, driven / 1000.0 + 0.05) << "and no jump of the world";
            EXPECT_NEAR(player["position"]["y"].get<double>(), 0.0, 0.3) << "on the road";
            EXPECT_NEAR(std::stod(now["hud"]["distance"].get<std::string>()), km, 0.0051);
        }
        int near = 0;
        for (const Json& car : now["traffic"]["cars"]) {
            EXPECT_TRUE(car["finite"].get<bool>());
            if (std::abs(car["position"]["z"].get<double>() - z) < 400.0) ++near;
        }
        EXPECT_GE(near, 5) << "the traffic came along";
    }
    EXPECT_GE(shifts, 1) << "drove " << states.back()["player"]["distance"] << " km";
}
