#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

RunResult Launch(const std::vector<std::string>& extra, const std::string& script = "") {
    TempDir data;
    std::vector<std::string> args = {"--headless", "--seed", "11", "--data-dir", data.Path().string(), "--log-level",
                                     "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args, script);
}

bool Finite(const Json& v) {
    if (v.is_number()) return std::isfinite(v.get<double>());
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            if (!Finite(value)) return false;
        }
    }
    if (v.is_array()) {
        for (const auto& value : v) {
            if (!Finite(value)) return false;
        }
    }
    return true;
}

std::vector<Json> States(const RunResult& r) {
    std::vector<Json> states;
    for (const auto& line : Lines(r.out)) states.push_back(Json::parse(line));
    return states;
}

}

// Every game type runs in the real binary: the countdown ends, the car drives off, the numbers
// stay finite, and only the duel has a rival.
TEST(DrivingModes, EveryModeStartsAndDrives) {
    for (const std::string mode : {"one-way", "two-way", "time-attack", "bomb-attack", "duel"}) {
        SCOPED_TRACE(mode);
        const RunResult r = Launch({"--mode", mode, "--car", "3", "--script", "-"},
                                "wait Startup\nframes 1\nstate\nseconds 10\nstate\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto states = States(r);
        ASSERT_EQ(states.size(), 2u);
        for (const Json& state : states) EXPECT_TRUE(Finite(state)) << state.dump();
        const Json& first = states[0]["player"];
        ASSERT_TRUE(first.is_object()) << states[0].dump();
        EXPECT_TRUE(first["countDown"].get<bool>());
        const Json& last = states[1]["player"];
        EXPECT_FALSE(last["countDown"].get<bool>());
        EXPECT_GT(last["distance"].get<double>(), 0.05);  // the car drove off after the countdown
        EXPECT_GT(last["timeLeft"].get<double>(), 9.9);
        EXPECT_EQ(last["bomb"].is_number(), true);
        for (const Json& state : states) EXPECT_EQ(state["rival"].is_null(), mode != "duel") << state.dump();
        if (mode == "duel") {
            // Car 3's rival is the catalogue car before it, and it races off at full throttle.
            EXPECT_GT(states[1]["rival"]["position"]["z"].get<double>(), states[0]["rival"]["position"]["z"].get<double>() + 50);
        }
    }
}

TEST(DrivingModes, SummaryRunsInEveryMode) {
    for (const std::string mode : {"one-way", "two-way", "time-attack", "bomb-attack", "duel"}) {
        SCOPED_TRACE(mode);
        const RunResult r = Launch({"--mode", mode, "--seconds", "20"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        const Json line = Json::parse(lines[0]);
        EXPECT_TRUE(Finite(line)) << line.dump();
        EXPECT_EQ(line["mode"], mode);
        EXPECT_GT(line["distance"].get<double>(), 0.05);
        EXPECT_GT(line["score"].get<double>(), 0.0);
    }
}

// The bot's long run: speed, distance and the traffic around the player stay sound for two minutes.
TEST(DrivingModes, AutopilotKeepsTheRunSoundForTwoMinutes) {
    std::string script = "wait Startup\n";
    for (int i = 0; i < 12; ++i) script += "seconds 10\nstate\n";
    const RunResult r = Launch({"--mode", "one-way", "--autopilot", "--script", "-"}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 12u);
    double lastDistance = 0;
    double speedSum = 0;
    for (const Json& state : states) {
        SCOPED_TRACE(state["time"].dump());
        ASSERT_TRUE(Finite(state)) << state.dump();
        const Json& player = state["player"];
        EXPECT_GT(player["distance"].get<double>(), lastDistance);
        lastDistance = player["distance"].get<double>();
        speedSum += player["speed"].get<double>();
        const double z = player["position"]["z"].get<double>();
        const Json& cars = state["traffic"]["cars"];
        ASSERT_EQ(cars.size(), 24u);
        int near = 0;
        for (const Json& car : cars) {
            const double ahead = car["position"]["z"].get<double>() - z;
            // Left behind by 50 it is recycled; the farthest start 960 ahead.
            EXPECT_GT(ahead, -60.0) << car.dump();
            EXPECT_LT(ahead, 1000.0) << car.dump();
            near += std::abs(ahead) < 400.0 ? 1 : 0;
        }
        EXPECT_GE(near, 6) << "the traffic keeps around the player";
    }
    // One sample may catch the bot braking behind a queue; across the run it keeps highway speed.
    EXPECT_GT(speedSum / static_cast<double>(states.size()), 40.0);
    EXPECT_TRUE(states.back()["player"]["gameOver"].is_null());
    EXPECT_GT(lastDistance, 1.0);  // two minutes at highway speed
}

// In the bomb attack the bot keeps above the speed at which the bomb drains: a run lasts while the
// traffic lets it, not the 25 s in which the gauge empties at a slower cruise.
TEST(DrivingModes, AutopilotOutrunsTheBomb) {
    int longRuns = 0;
    for (const char* seed : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(seed);
        TempDir data;
        const RunResult r = RunKorvan({"--headless", "--seed", seed, "--data-dir", data.Path().string(), "--log-level",
                                       "error", "--mode", "bomb-attack", "--autopilot", "--seconds", "60"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json line = Json::parse(Lines(r.out).at(0));
        longRuns += line["endedAt"].is_null() || line["endedAt"].get<double>() > 40.0 ? 1 : 0;
    }
    EXPECT_GE(longRuns, 3);
}
