/*
 * Plays one scripted time-attack run and reads the car's position at points along it: held by the
 * countdown, steered right by the joystick, then left by the axes. Positions are compared with the
 * earlier ones of the same run, so the order of the script's steps matters.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

// The countdown holds the car while the stick is pushed; then the joystick and the axes drive it.
TEST(PlayerConsole, TheCountDownHoldsTheCarThenTheJoystickAndTheAxesSteerIt) {
    TempDir data;
    // Five lines come back: get, three states, get. The seed is fixed, and at 60 frames a second
    // 70 frames are 1.17 s and 170 are 2.83 s.
    const RunResult r = RunKorvan(
        {"--headless", "--script", "-", "--seed", "5", "--mode", "time-attack", "--data-dir", data.Path().string(),
         "--log-level", "error"},
        "frames 70\n"
        "get CountDownView\n"
        "joystick 0 1\n"
        "frames 100\n"
        "state\n"           // 2.83 s: still counting down
        "joystick 1 1\n"
        "frames 90\n"
        "state\n"           // the stick steers right
        "joystick 0 0\n"
        "axis Horizontal -1\n"
        "axis Vertical 1\n"
        "frames 120\n"
        "state\n"           // the keys steer left once the stick is at rest
        "get CountDownView\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;

    const Json counting = Json::parse(lines[0])["behaviours"][0];
    EXPECT_EQ(counting["type"], "CountDownView");
    // At 1.17 s the first second has passed, so the count has gone from 3 to 2.
    EXPECT_EQ(counting["text"], "2");

    const Json held = Json::parse(lines[1])["player"];
    EXPECT_EQ(held["countDown"], true);
    // The stick has been pushed forward for 100 frames by now, so a car that was not held would
    // have left z = 50.
    EXPECT_NEAR(held["position"]["z"].get<double>(), 50.0, 0.1) << "pushed, and still at the spawn";

    const Json right = Json::parse(lines[2])["player"];
    EXPECT_EQ(right["countDown"], false);
    EXPECT_GT(right["position"]["z"].get<double>(), 52.0);
    EXPECT_GT(right["position"]["x"].get<double>(), held["position"]["x"].get<double>() + 0.3);

    const Json left = Json::parse(lines[3])["player"];
    EXPECT_LT(left["position"]["x"].get<double>(), right["position"]["x"].get<double>() - 0.3);
    // Steering left must not stop the car: it also has to gain more than 5 along z in these 120
    // frames.
    EXPECT_GT(left["position"]["z"].get<double>(), right["position"]["z"].get<double>() + 5.0);

    const Json ended = Json::parse(lines[4]);
    EXPECT_EQ(ended["active"], false) << "the countdown hides itself when it ends";
}
