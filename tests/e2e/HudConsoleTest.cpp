/*
 * Plays short scripted runs and checks the JSON that the state command prints about the in-game
 * display and the pause menu. States() starts one process per call in a data directory of its own
 * and returns one parsed object per output line, so the index of a result follows the order of the
 * state commands in the script. The tests cover what each game type displays, what pausing freezes
 * and resuming restores, which presses a paused run refuses, and what leaving from the pause menu
 * does to the stored data.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// The process has ended and its directory is removed by the time this returns; only the parsed
// output survives. A failed exit is recorded without stopping the caller, so the callers assert
// the number of states before indexing.
std::vector<Json> States(const std::string& mode, const std::string& script) {
    TempDir data;
    std::vector<std::string> args = {"--headless", "--seed", "3", "--mode", mode, "--script", "-", "--data-dir",
                                     data.Path().string(), "--log-level", "error"};
    // Has to come before the launch, because it writes the preferences file into the data
    // directory as well as returning the date flags.
    const auto today = SettleRewards(data);  // back at the menu, nothing opens over it
    args.insert(args.end(), today.begin(), today.end());
    const RunResult r = RunKorvan(args, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> out;
    for (const auto& line : Lines(r.out)) out.push_back(Json::parse(line));
    return out;
}

}

TEST(HudConsole, EveryGameTypeShowsItsValuesAndOnlyItsGroups) {
    struct Case {
        const char* mode;
        bool timeLeft, bomb;
    };
    const Case cases[] = {{"one-way", false, false},
                          {"two-way", false, false},
                          {"time-attack", true, false},
                          {"bomb-attack", false, true},
                          {"duel", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Six seconds at full forward give the car a speed above zero, which the speed pattern
        // below depends on: it accepts "87 km/h" but not "0 km/h".
        const auto states = States(c.mode, "wait Startup\njoystick 0 1\nseconds 6\nstate\n");
        ASSERT_EQ(states.size(), 1u);
        const Json& hud = states[0]["hud"];
        ASSERT_TRUE(hud.is_object()) << states[0].dump();
        EXPECT_EQ(hud["visible"], true);
        EXPECT_TRUE(std::regex_match(hud["score"].get<std::string>(), std::regex("[0-9]+")));
        EXPECT_TRUE(std::regex_match(hud["distance"].get<std::string>(), std::regex("[0-9]+\\.[0-9]{2} km")));
        EXPECT_TRUE(std::regex_match(hud["speed"].get<std::string>(), std::regex("[1-9][0-9]* km/h")));
        EXPECT_EQ(hud["timeLeftVisible"], c.timeLeft);
        EXPECT_EQ(hud["bombVisible"], c.bomb);
        EXPECT_EQ(states[0]["pause"]["visible"], false);
    }
}

TEST(HudConsole, PauseFreezesTheRunMutesItAndContinueResumesWhereItStopped) {
    // The horn is pressed and never released by the script, so only the pause can account for it
    // being off in the second state. The three paused seconds lie between the second and third
    // states, and no frames are requested between the click on continue and the fourth.
    const auto states = States("time-attack",
                               "wait Startup\njoystick 0 1\n"
                               "seconds 6\n"
                               "down HornButton\n"
                               "frames 1\n"
                               "state\n"
                               "click PauseButton\n"
                               "state\n"
                               "seconds 3\n"
                               "state\n"
                               "click ContinueButton\n"
                               "state\n"
                               "frames 30\n"
                               "state\n");
    ASSERT_EQ(states.size(), 5u);
    const Json &held = states[0], &paused = states[1], &later = states[2], &resumed = states[3], &running = states[4];
    EXPECT_EQ(held["hud"]["horn"], true);

    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_EQ(paused["hud"]["visible"], false);
    EXPECT_EQ(paused["hud"]["horn"], false) << "pausing lets go of the horn";
    EXPECT_EQ(paused["pause"]["visible"], true);
    EXPECT_EQ(paused["pause"]["buttons"], Json({{"settings", true}, {"continue", true}, {"restart", true}, {"mainMenu", true}}));
    EXPECT_EQ(paused["volume"], -80.0);

    // Exact equality is intended: neither three seconds of waiting under the pause nor the click
    // on continue may move these values by any amount.
    for (const char* key : {"score", "distance", "timeAttack", "timeLeft"}) {
        EXPECT_EQ(later["player"][key], paused["player"][key]) << key;
        EXPECT_EQ(resumed["player"][key], paused["player"][key]) << key;
    }
    EXPECT_EQ(later["gameTime"], paused["gameTime"]);

    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["hud"]["visible"], true);
    EXPECT_EQ(resumed["pause"]["visible"], false);
    EXPECT_GT(resumed["volume"].get<double>(), -80.0);
    // Half a second, 30 frames, is enough to show that the car is moving again and not merely that
    // the time scale was restored.
    EXPECT_GT(running["player"]["distance"].get<double>(), resumed["player"]["distance"].get<double>());
}

TEST(HudConsole, PausedRunTakesNoPressesOnTheDisplayUnderTheMenu) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--mode", "one-way", "--script", "-", "--data-dir", data.Path().string(),
                                   "--log-level", "error"},
                                  "wait Startup\nseconds 4\nclick PauseButton\nclick PauseButton\n");
    EXPECT_EQ(r.exitCode, 2) << "the display is hidden while paused";
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(Json::parse(Lines(r.err)[0])["line"], 4);
}

TEST(HudConsole, LeavingFromThePauseMenuPaysAndRecordsNothing) {
    struct Case {
        const char* button;
        const char* arrival;  // what the scene it leads to shows
        const char* scene;
    };
    for (const Case c : {Case{"MainMenuButton", "MainMenuView", "Menu"}, Case{"RestartButton", "HudCanvas", "Game"}}) {
        SCOPED_TRACE(c.button);
        const auto states = States("one-way", std::string("wait Startup\njoystick 0 1\nseconds 8\nstate\nclick PauseButton\nclick ") +
                                                  c.button + "\nframes 2\nwait " + c.arrival + "\nframes 2\nstate\n");
        ASSERT_EQ(states.size(), 2u);
        // Without a score on the board, unchanged data would prove nothing about the run not being
        // paid.
        ASSERT_GT(states[0]["player"]["score"].get<double>(), 1.0);
        EXPECT_EQ(states[1]["scene"], c.scene);
        EXPECT_EQ(states[1]["data"], states[0]["data"]);
        EXPECT_EQ(states[1]["timeScale"], 1.0);
        // The main menu has no player, so the distance is compared only after a restart, where it
        // must be below what eight seconds of driving had reached.
        if (states[1]["player"].is_null()) continue;
        EXPECT_LT(states[1]["player"]["distance"].get<double>(), states[0]["player"]["distance"].get<double>())
            << "a new run";
    }
}
