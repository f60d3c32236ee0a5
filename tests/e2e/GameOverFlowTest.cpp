/*
 * Drives whole runs of the headless game through a script and checks what each end of a run shows,
 * pays and records. A test hands its script to Play, which starts the game on the test's own data
 * directory and returns one parsed JSON value per output line. The tests then read those values by
 * index, so the order of the printing commands in a script and the indexes below it must change
 * together. The helpers bring scores to the whole numbers in which money and records are kept.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

std::vector<Json> Play(const std::string& mode, const std::string& script, const TempDir& data) {
    std::vector<std::string> args = {"--headless", "--seed", "7", "--mode", mode, "--data-dir", data.Path().string(),
                                     "--log-level", "error", "--script", "-"};
    const auto today = SettleRewards(data);  // back at the menu, nothing opens over it
    args.insert(args.end(), today.begin(), today.end());
    const RunResult r = RunKorvan(args, script);
    // The fatal ASSERT macros need a void function, so a bad exit is only noted here; the callers'
    // check on the number of states is what stops the test.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> states;
    for (const auto& line : Lines(r.out)) states.push_back(Json::parse(line));
    return states;
}

long long Floor(const Json& score) { return static_cast<long long>(std::floor(score.get<double>())); }

// Gives the score of the first entry of that type, or -1 when there is none, which cannot match a
// floored score of zero or more.
long long HighScore(const Json& state, int type) {
    for (const Json& entry : state["data"]["highScore"]) {
        if (entry["type"] == type) return entry["score"].get<long long>();
    }
    return -1;
}

}

// Every game type plays from the countdown to its end, shows the right screen, pays and records
// the truncated score, and restarts behind an interstitial (filled, or at once when unfilled).
TEST(GameOverFlow, EveryTypeEndsPaysRecordsAndRestarts) {
    // One game type with the input that ends its run; canContinue says whether the type offers a
    // continue at all, fill whether ads are available in this run.
    struct Case {
        const char* mode;
        int type;
        const char* drive;  // how the run is brought to its end
        bool canContinue;
        bool fill;
    };
    const Case cases[] = {
        {"one-way", 0, "joystick 0.3 1", true, true},
        {"two-way", 1, "joystick 0.3 1", true, false},
        {"time-attack", 2, "joystick 0 1", false, true},
        {"bomb-attack", 3, "joystick 0 0", false, false},  // too slow: the gauge runs out
        {"duel", 4, "joystick 0 1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir data;
        // Unfilled from the start: no ad is ever ready, so the screen offers none.
        const std::string script = std::string(c.fill ? "" : "ads fill off\n") + "ads duration 0\nwait Startup\nframes 1\nstate\n" + c.drive +
                                   "\nwait GameOverMenuView 150\nstate\nframes 30\nstate\n" +
                                   "ads duration 1\nclick GameOverMenuView/Restart\nframes 1\nstate\nseconds 1.2\nwait Startup\nframes 1\nstate\n";
        const auto states = Play(c.mode, script, data);
        // The five states are the countdown, the end, 30 frames after it, one frame after the
        // click on restart, and the new countdown. Stopping on a wrong count keeps the indexes
        // below in range.
        ASSERT_EQ(states.size(), 5u);
        const Json& start = states[0];
        EXPECT_TRUE(start["player"]["countDown"].get<bool>());
        EXPECT_FALSE(start["gameOver"]["visible"].get<bool>());

        const Json& end = states[1];
        const Json& screen = end["gameOver"];
        ASSERT_TRUE(screen["visible"].get<bool>()) << end.dump();
        EXPECT_EQ(end["timeScale"], 0);
        EXPECT_EQ(end["volume"], -80);
        const Json& info = end["player"];
        if (c.type == 4) {
            // The winner is worked out from the same state as the title, so the check holds
            // whichever car is ahead; level positions count as a loss.
            const bool win = info["position"]["z"].get<double>() > end["rival"]["position"]["z"].get<double>();
            EXPECT_EQ(screen["title"], win ? "YOU WIN!" : "GAME OVER");
        } else {
            EXPECT_EQ(screen["title"], "YOUR SCORE");
        }
        if (c.type == 2 || c.type == 4) {
            EXPECT_EQ(info["timeAttack"], 0);
        }
        if (c.type == 3) {
            EXPECT_EQ(info["bomb"], 0);
        }
        const double score = info["score"].get<double>();
        // The screen rounds while payment and record drop the fraction: a score of 1234.6 shows as
        // 1235, pays 1234 for a balance of 2234, and is recorded as 1234.
        EXPECT_EQ(screen["score"], std::to_string(std::llround(score)));
        // Continue needs both a type that allows it and an ad: two-way allows it but runs unfilled
        // here, so of these cases only one-way shows the button. The bonus button depends on the
        // ad alone.
        EXPECT_EQ(screen["buttons"]["continue"], c.canContinue && c.fill);
        EXPECT_EQ(screen["buttons"]["claimX2"], c.fill);
        EXPECT_TRUE(screen["buttons"]["restart"].get<bool>());
        EXPECT_TRUE(screen["buttons"]["mainMenu"].get<bool>());
        EXPECT_EQ(end["data"]["currency"].get<long long>(), 1000 + Floor(info["score"]));
        EXPECT_EQ(HighScore(end, c.type), Floor(info["score"]));

        // Game time stands still under the screen: nothing moves, nothing is paid again.
        const Json& later = states[2];
        EXPECT_EQ(later["player"]["score"], info["score"]);
        EXPECT_EQ(later["data"], end["data"]);

        // The script raises the ad duration to 1 before the click, so a filled ad is still up one
        // frame later and the 1.2 seconds after that outlast it. Unfilled, the same frame already
        // finds the loading scene.
        if (c.fill) {
            EXPECT_EQ(states[3]["ads"]["showing"], "interstitial") << states[3]["ads"].dump();
        } else {
            EXPECT_EQ(states[3]["scene"], "Loading") << states[3]["ads"].dump();
        }
        const Json& again = states[4];
        EXPECT_EQ(again["scene"], "Game");
        EXPECT_EQ(again["timeScale"], 1);
        EXPECT_TRUE(again["player"]["countDown"].get<bool>());
        EXPECT_FALSE(again["gameOver"]["visible"].get<bool>());
        // The restart itself neither pays nor costs anything.
        EXPECT_EQ(again["data"]["currency"], end["data"]["currency"]);
    }
}

// One-way: crash, continue after a rewarded ad with 3 s of protection, crash again with no continue
// offered; both ends pay their whole score, and the bonus pays 500 once per showing.
TEST(GameOverFlow, OneWayContinuesOnceAfterARewardedAdAndPaysBothEnds) {
    TempDir data;
    const auto states = Play("one-way",
                             "ads duration 0\nwait Startup\njoystick 0.3 1\nwait GameOverMenuView 150\nstate\n"
                             "click GameOverMenuView/Continue\nframes 2\nstate\n"
                             "seconds 2.9\nstate\nseconds 0.2\nstate\n"
                             "wait GameOverMenuView 150\nstate\n"
                             "click GameOverMenuView/ClaimX2\nframes 2\nstate\n"
                             "click GameOverMenuView/MainMenu\nframes 2\nwait MainMenuView\nframes 1\nstate\nanalytics\n",
                             data);
    // Seven state lines and the closing analytics line, which is why the events are read from the
    // last index.
    ASSERT_EQ(states.size(), 8u);
    const Json& first = states[0];
    ASSERT_TRUE(first["gameOver"]["buttons"]["continue"].get<bool>()) << first.dump();
    const Json firstScore = first["player"]["score"];

    const Json& continued = states[1];
    EXPECT_FALSE(continued["gameOver"]["visible"].get<bool>());
    EXPECT_EQ(continued["timeScale"], 1);
    EXPECT_TRUE(continued["player"]["gameOver"].is_null());
    EXPECT_FALSE(continued["player"]["unbreakable"].is_null());
    EXPECT_TRUE(continued["hud"]["visible"].get<bool>());
    EXPECT_GE(continued["player"]["score"].get<double>(), firstScore.get<double>()) << "the score carries on";
    EXPECT_EQ(continued["data"]["currency"].get<long long>(), 1000 + Floor(firstScore)) << "paid once";

    // The two samples lie on either side of the limit: about 2.9 seconds after the continue the
    // protection is still there, about 3.1 seconds after it is gone.
    EXPECT_FALSE(states[2]["player"]["unbreakable"].is_null()) << "protected for 3 s";
    EXPECT_TRUE(states[3]["player"]["unbreakable"].is_null());

    const Json& second = states[4];
    ASSERT_TRUE(second["gameOver"]["visible"].get<bool>());
    EXPECT_FALSE(second["gameOver"]["buttons"]["continue"].get<bool>());
    EXPECT_TRUE(second["gameOver"]["buttons"]["claimX2"].get<bool>());
    // The score carries on through the continue, so the second payment includes the first part
    // again. Each payment is floored by itself: ends at 100.7 and 250.5 give 1000 + 100 + 250 =
    // 1350, where flooring their sum would give 1351.
    const long long paid = 1000 + Floor(firstScore) + Floor(second["player"]["score"]);
    EXPECT_EQ(second["data"]["currency"].get<long long>(), paid);

    const Json& bonus = states[5];
    EXPECT_EQ(bonus["data"]["currency"].get<long long>(), paid + 500);
    // With the button gone, the bonus cannot be claimed again on this screen.
    EXPECT_FALSE(bonus["gameOver"]["buttons"]["claimX2"].get<bool>());

    // The main menu pays nothing more.
    EXPECT_EQ(states[6]["scene"], "Menu");
    EXPECT_EQ(states[6]["data"]["currency"].get<long long>(), paid + 500);
    std::vector<std::string> events;
    for (const Json& e : states[7]["events"]) events.push_back(e["event"]);
    // Only the presence of the two button events is checked, not their order or number.
    EXPECT_NE(std::find(events.begin(), events.end(), "ContinueButton"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Get2xButton"), events.end());
}
