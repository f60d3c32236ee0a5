/*
 * Plays seeded headless runs from a console script and checks the other cars in the state lines
 * they print. Sample collects evenly spaced states for the two traffic tests, which check every
 * car in each state. The duel test builds its own script, as it also needs the autopilot and
 * follows the rival instead of the traffic.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// The states of a run sampled every `step` seconds, `count` times.
std::vector<Json> Sample(const std::string& mode, double step, int count) {
    // The script waits for Startup, then repeats one advance and one state command, so the n-th
    // state is taken about n times step seconds later.
    TempDir data;
    std::string script = "wait Startup\n";
    for (int i = 0; i < count; ++i) script += "seconds " + std::to_string(step) + "\nstate\n";
    const RunResult r = RunKorvan({"--headless", "--seed", "5", "--data-dir", data.Path().string(), "--log-level",
                                   "error", "--mode", mode, "--script", "-"},
                                  script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> states;
    for (const auto& line : Lines(r.out)) states.push_back(Json::parse(line));
    // Not fatal: the caller still gets the states that were printed.
    EXPECT_EQ(states.size(), static_cast<std::size_t>(count));
    return states;
}

}

TEST(TrafficConsole, OneWayTrafficRunsWithThePlayerAndChangesLanes) {
    bool changing = false;
    // 60 samples one second apart cover a minute of driving.
    for (const Json& state : Sample("one-way", 1.0, 60)) {
        const Json& cars = state["traffic"]["cars"];
        ASSERT_EQ(cars.size(), 24u) << state.dump();
        for (const Json& car : cars) {
            for (const char* key : {"position", "lane", "direction", "speed", "velocity", "yaw", "crash", "changingLines"}) {
                ASSERT_TRUE(car.contains(key)) << key;
            }
            EXPECT_TRUE(car["finite"].get<bool>()) << car.dump();
            EXPECT_EQ(car["direction"].get<double>(), 1.0);
            EXPECT_GE(car["lane"].get<int>(), 0);
            EXPECT_LE(car["lane"].get<int>(), 3);
            // Set once a car is seen off "Straight" and kept from then on, so one lane change in
            // the whole minute is enough.
            changing = changing || car["changingLines"] != "Straight";
        }
    }
    EXPECT_TRUE(changing) << "in a minute some car was seen changing lanes";
}

TEST(TrafficConsole, TwoWayTrafficKeepsItsLaneAndOncomingCarsDrive) {
    int oncomingDriving = 0;
    for (const Json& state : Sample("two-way", 2.0, 15)) {
        for (const Json& car : state["traffic"]["cars"]) {
            EXPECT_TRUE(car["finite"].get<bool>()) << car.dump();
            EXPECT_EQ(car["changingLines"], "Straight") << "the two-way rules change no lanes";
            const int lane = car["lane"].get<int>();
            // Lanes 0 and 1 carry the oncoming cars, with direction -1; higher lanes run the
            // player's way, with direction 1.
            EXPECT_EQ(car["direction"].get<double>(), lane < 2 ? -1.0 : 1.0) << car.dump();
            // Counts sightings, not different cars: one car seen in five samples adds five. Over
            // 15 samples, more than 30 means above two moving oncoming cars per sample on average.
            if (lane < 2 && car["velocity"]["z"].get<double>() < -5.0) ++oncomingDriving;
        }
    }
    EXPECT_GT(oncomingDriving, 30) << "the oncoming cars come toward the player under their own power";
}

// The road lies under both cars of a duel: a rival that draws far ahead of the bot (a kilometre
// and more) still drives on it and is never found below it.
TEST(TrafficConsole, TheRivalDrivesOnTheRoadThroughALongDuel) {
    TempDir data;
    std::string script = "wait Startup\n";
    // 220 steps of half a second make 110 seconds of duel.
    for (int i = 0; i < 220; ++i) script += "seconds 0.5\nstate\n";
    const RunResult r = RunKorvan({"--headless", "--seed", "2", "--data-dir", data.Path().string(), "--log-level",
                                   "error", "--mode", "duel", "--autopilot", "--script", "-"},
                                  script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    double farthestAhead = 0;
    int samples = 0;
    for (const auto& line : Lines(r.out)) {
        const Json state = Json::parse(line);
        const Json& rival = state["rival"]["position"];
        // Positive while the rival leads, as the player's way is toward larger z.
        const double ahead = rival["z"].get<double>() - state["player"]["position"]["z"].get<double>();
        farthestAhead = std::max(farthestAhead, ahead);
        EXPECT_GT(rival["y"].get<double>(), -2.0) << "rival below the road at " << state["gameTime"] << " s, "
                                                  << ahead << " m ahead of the player";
        ++samples;
    }
    EXPECT_EQ(samples, 220);
    // Without this a duel in which the two stay close would pass, and the height check would say
    // nothing about the road far ahead.
    EXPECT_GT(farthestAhead, 1000.0) << "the rival drew far enough ahead to need a road of its own";
}
