/*
 * Checks that keyboard keys act on the on-screen buttons of a run, by pressing them from a script
 * and reading back the button objects. The get command prints an object with its behaviours, from
 * which Behaviour() picks one by type, while state prints the run as a whole. One test presses,
 * releases and pauses in mid-run; the other holds keys from before the run starts and compares the
 * result with an untouched run of the same seed.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// The first behaviour of type on the object line.
Json Behaviour(const std::string& line, const std::string& type) {
    const Json object = Json::parse(line);
    for (const Json& b : object["behaviours"]) {
        if (b["type"] == type) return b;
    }
    return nullptr;
}

}

TEST(Keys, WorkTheHudsButtonsAsFingersWould) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--seed", "3", "--mode", "one-way", "--data-dir", data.Path().string(),
                                   "--log-level", "error", "--script", "-"},
                                  "frames 240\n"  // past the countdown
                                  "key space down\nkey h down\nframes 2\nget NitroButton\nget HornButton\n"
                                  "key space up\nkey h up\nframes 1\nget NitroButton\n"
                                  "key escape down\nframes 1\nkey escape up\nframes 1\nget PauseMenuView\nstate\n"
                                  "key p down\nframes 1\nkey p up\nframes 1\nget PauseMenuView\n"
                                  "key jump down\n");
    const auto lines = Lines(r.out);
    // Five get commands and one state make six lines. The unknown key comes last on purpose: the
    // earlier output is still there, and only the exit code and the error text show the refusal.
    ASSERT_EQ(lines.size(), 6u) << r.out << r.err;
    EXPECT_EQ(Behaviour(lines[0], "HoldButton")["isPressed"], true) << "Space holds nitro";
    EXPECT_EQ(Behaviour(lines[1], "HoldButton")["isPressed"], true) << "H holds the horn";
    EXPECT_EQ(Behaviour(lines[2], "HoldButton")["isPressed"], false) << "letting go lets go";
    EXPECT_EQ(Json::parse(lines[3])["active"], true) << "Esc pauses";
    EXPECT_EQ(Json::parse(lines[4])["timeScale"], 0.0);
    EXPECT_EQ(Json::parse(lines[5])["active"], false) << "P, on the pause menu, goes on";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no key named 'jump'"), std::string::npos) << r.err;
}

// A script that holds keys before the run exists: they are down once the run can hear them.
TEST(Keys, HeldFromTheFirstLineAreDownWithoutAnotherPress) {
    TempDir data;
    // The given keys go in front of a shared script, so the two runs differ in nothing but the
    // held keys. Their 300 frames reach beyond the countdown, which is over by frame 240.
    const auto run = [&](const std::string& keys) {
        const RunResult r = RunKorvan({"--headless", "--seed", "3", "--mode", "one-way", "--data-dir", data.Path().string(),
                                       "--log-level", "error", "--script", "-"},
                                      keys + "frames 300\nget NitroButton\nget HornButton\nstate\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Lines(r.out);
    };
    const auto held = run("key up down\nkey space down\nkey h down\n");
    const auto free = run("");
    ASSERT_EQ(held.size(), 3u);
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(Behaviour(held[0], "HoldButton")["isPressed"], true) << "Space holds nitro";
    EXPECT_EQ(Behaviour(held[1], "HoldButton")["isPressed"], true) << "H holds the horn";
    const Json heldState = Json::parse(held[2]), freeState = Json::parse(free[2]);
    EXPECT_EQ(heldState["hud"]["nitro"], true);
    // The margin of 5 asks for a clear gain in speed over the untouched car, not just a rounding
    // difference.
    EXPECT_GT(heldState["player"]["speed"].get<double>(), freeState["player"]["speed"].get<double>() + 5.0)
        << "Up and nitro drive the car from the start";
}
