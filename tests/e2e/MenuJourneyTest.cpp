/*
 * Plays one full circle per game type: main menu, play panel, run, game-over screen and main menu
 * again, all in a single process. The Journey table supplies the clicks, the steering and the
 * expected analytics event, and MenuJourney runs the same test body for each row. Play() sends the
 * script and parses the five output lines, which the test reads as snapshots along the way.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

std::vector<Json> Play(const std::string& script, const TempDir& data, int expectedExit = 0) {
    std::vector<std::string> args = {"--headless", "--seed", "11", "--data-dir", data.Path().string(), "--log-level", "error",
                                     "--script", "-"};
    // Keeps the reward and rating panels from opening over the main menu, where they would be in
    // the way of the first click.
    const auto today = SettleRewards(data);
    args.insert(args.end(), today.begin(), today.end());
    const RunResult r = RunKorvan(args, script);
    EXPECT_EQ(r.exitCode, expectedExit) << r.err;
    std::vector<Json> lines;
    for (const auto& line : Lines(r.out)) lines.push_back(Json::parse(line));
    return lines;
}

struct Journey {
    const char* name;
    const char* path;   // from the panel's first page
    const char* event;  // the analytics event of the choice
    const char* drive;  // brings the run to its end
    // Index of the game type in the saved highScore array, and the value from which the test works
    // out which display groups to expect.
    int type;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Journey;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Journey& j, std::ostream* os) { *os << j.name; }

class MenuJourney : public ::testing::TestWithParam<Journey> {};

}

// A new player starts at the main menu, picks the game type in the play panel, plays it to its end
// and comes back through the game-over screen's menu button, paid and with the score recorded.
TEST_P(MenuJourney, FromTheMainMenuThroughARunAndBack) {
    const Journey& j = GetParam();
    TempDir data;
    // Prints five lines: the menu, the started run, the game-over screen, the menu after the
    // return, and the analytics log. The drive command is given once and stays in force until the
    // run ends, which must happen within the 150 of the wait.
    const auto lines = Play(std::string("ads fill off\nwait MainMenuView 10\nstate\nclick MainMenuView/GameButton\nframes 1\n") + j.path +
                                "\nwait Startup 10\nframes 1\nstate\n" + j.drive +
                                "\nwait GameOverMenuView 150\nframes 1\nstate\nclick GameOverMenuView/MainMenu\n"
                                "wait MainMenuView 10\nframes 1\nstate\nanalytics\n",
                            data);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["scene"], "Menu");
    EXPECT_EQ(lines[1]["scene"], "Game");
    EXPECT_EQ(lines[1]["hud"]["timeLeftVisible"], j.type == 2 || j.type == 4);
    EXPECT_EQ(lines[1]["hud"]["bombVisible"], j.type == 3);
    ASSERT_TRUE(lines[2]["gameOver"]["visible"].get<bool>());
    const Json& back = lines[3];
    EXPECT_EQ(back["scene"], "Menu");
    EXPECT_EQ(back["timeScale"], 1);
    // The payment has to be complete by the time the game-over screen shows, as the whole data
    // object is compared across the return to the menu.
    EXPECT_EQ(back["data"], lines[2]["data"]) << "the menu pays nothing more";
    const long long score = lines[2]["data"]["highScore"][j.type]["score"].get<long long>();
    // The balance is expected to be 1000 plus the recorded score: a run that scores 250 must leave
    // 1250.
    EXPECT_EQ(back["data"]["currency"].get<long long>(), 1000 + score) << "the run paid its whole score";
    std::vector<std::string> events;
    for (const Json& e : lines[4]["events"]) events.push_back(e["event"]);
    // Exactly one, so an event that is sent twice fails as surely as one that is missing.
    EXPECT_EQ(std::count(events.begin(), events.end(), j.event), 1) << lines[4].dump();
}

// The first four rows go through Single and then a game type, while Duel starts straight from
// Multiplayer. The drive differs by row because the ends differ: BombAttack gets there with the
// stick at rest. The lambda makes Journey::name the test suffix, so names must be unique and
// consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryGameType, MenuJourney,
                         ::testing::Values(Journey{"OneWay", "click ModeSelect/Single\nframes 1\nclick GameType/OneWay", "OneWayMode",
                                                   "joystick 0.3 1", 0},
                                           Journey{"TwoWay", "click ModeSelect/Single\nframes 1\nclick GameType/TwoWay", "TwoWayMode",
                                                   "joystick 0.3 1", 1},
                                           Journey{"TimeAttack", "click ModeSelect/Single\nframes 1\nclick GameType/TimeAttack",
                                                   "TimeAttackMode", "joystick 0 1", 2},
                                           Journey{"BombAttack", "click ModeSelect/Single\nframes 1\nclick GameType/BombAttack",
                                                   "BombAttackMode", "joystick 0 0", 3},
                                           Journey{"Duel", "click ModeSelect/Multiplayer", "MultiPlayerMode", "joystick 0 1", 4}),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });
