/*
 * Starts the game binary headless with various mode, car and length flags and checks the exit code
 * and what comes out. Runs that should succeed go through Summary, which gives each a new data
 * directory and a fixed seed and returns its one output line as parsed JSON. Runs that should be
 * refused call RunKorvan directly, because they must end with code 2 and print nothing on standard
 * output.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace KorvanE2E;
using Json = nlohmann::ordered_json;

namespace {

// One `--seconds` run in a fresh data directory; its summary line.
Json Summary(const std::vector<std::string>& extra, RunResult* raw = nullptr) {
    TempDir data;
    std::vector<std::string> args = {"--headless", "--seed", "7", "--data-dir", data.Path().string(), "--log-level",
                                     "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunKorvan(args);
    if (raw) *raw = r;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(lines.size(), 1u) << r.out;
    // The null value returned here fails a caller's is_object() check.
    if (lines.size() != 1) return Json();
    return Json::parse(lines[0]);
}

}

TEST(RunModes, BadModeCarOrSecondsGiveOneLineAndExit2) {
    TempDir data;
    const std::vector<std::vector<std::string>> cases = {
        {"--mode", "dual"}, {"--mode"}, {"--car", "0"}, {"--car", "x"}, {"--car", "99"},
        {"--seconds", "-1"}, {"--seconds", "ten"}, {"--seconds", "1", "--frames", "5"},
        {"--seconds", "1", "--script", "-"}, {"--autopilot=maybe"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        std::vector<std::string> all = {"--headless", "--data-dir", data.Path().string(), "--log-level", "error"};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult r = RunKorvan(all);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(RunModes, SecondsPrintsOneSummaryLineWithItsKeysInOrder) {
    const Json line = Summary({"--mode", "one-way", "--car", "2", "--seconds", "2"});
    ASSERT_TRUE(line.is_object());
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they were printed; plain nlohmann::json would sort them, and
    // the order could not be checked.
    for (const auto& [key, value] : line.items()) keys.push_back(key);
    const std::vector<std::string> want = {"mode", "car", "seconds", "frames", "distance", "score",
                                           "speed", "ended", "endedAt", "hash", "wallClock"};
    EXPECT_EQ(keys, want);
    EXPECT_EQ(line["mode"], "one-way");
    EXPECT_EQ(line["car"], 2);
    // The run may end up to one frame, 1/60 s, off the two seconds asked for.
    EXPECT_NEAR(line["seconds"].get<double>(), 2.0, 1.0 / 60);
    EXPECT_EQ(line["frames"], 120);  // 60 fps headless
    EXPECT_GE(line["wallClock"].get<double>(), 0.0);
}

TEST(RunModes, WithoutCarTheStoredSelectedCarDrives) {
    const Json line = Summary({"--mode", "time-attack", "--seconds", "0.5"});
    EXPECT_EQ(line["mode"], "time-attack");
    EXPECT_EQ(line["car"], 1);  // a fresh data directory selects the first car
}
