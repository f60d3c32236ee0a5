/*
 * Works the menus, the game-over screen and the pause menu by keyboard and checks where the focus
 * goes and which panels stay open. Press() builds the script text for one keystroke, Keys() runs a
 * script with the reward panels settled, and States() parses the output, one object per printed
 * line. Each test writes its whole key sequence first and then checks the snapshots by index, so
 * adding or removing a state or get command shifts the indices after it.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// SettleRewards overwrites the preferences in data on each call, so a test that needs preferences
// of its own has to launch the binary directly. The extra flags come last; the tests use them to
// start in a run instead of the menu.
RunResult Keys(const TempDir& data, const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--seed", "2", "--data-dir", data.Path().string(), "--log-level", "error",
                                     "--script", "-"};
    const auto today = SettleRewards(data);
    args.insert(args.end(), today.begin(), today.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args, script);
}

// A key pressed and let go, with a frame for each.
std::string Press(const char* key) { return std::string("key ") + key + " down\nframes 1\nkey " + key + " up\nframes 1\n"; }

std::vector<Json> States(const RunResult& r) {
    std::vector<Json> lines;
    for (const auto& line : Lines(r.out)) lines.push_back(Json::parse(line));
    return lines;
}

}

// From the main menu into a run with the keyboard alone: the arrows move the focus, Enter presses.
TEST(MenuKeys, TheArrowsAndEnterLeadFromTheMainMenuIntoARun) {
    TempDir data;
    // The sequence in snapshots: 0 before any key, 1 after down, 2 after Enter opens the play
    // panel, 3 and 4 after one right each. Left and Enter then choose Single, down gives 5, up
    // gives 6, and Enter starts the run for 7. The analytics log is 8.
    const RunResult r = Keys(data, "wait MainMenuView\nframes 1\nstate\n" + Press("down") + "state\n" + Press("enter") + "state\n" +
                                       Press("right") + "state\n" + Press("right") + "state\n" + Press("left") + Press("enter") +
                                       Press("down") + "state\n" + Press("up") + "state\n" + Press("enter") +
                                       "wait Startup 5\nframes 1\nstate\nanalytics\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = States(r);
    ASSERT_EQ(s.size(), 9u);
    EXPECT_TRUE(s[0]["menu"]["focus"].is_null()) << "nothing has the focus before the first move";
    EXPECT_EQ(s[1]["menu"]["focus"], "MenuCanvas/MainMenuView/GameButton") << "the first move: nearest the middle";
    EXPECT_EQ(s[2]["menu"]["panels"], Json::array({"GameTypeSelectMenuView"}));
    EXPECT_EQ(s[3]["menu"]["focus"], "MenuCanvas/GameTypeSelectMenuView/ModeSelect/Single");
    EXPECT_EQ(s[4]["menu"]["focus"], "MenuCanvas/GameTypeSelectMenuView/ModeSelect/Multiplayer");
    EXPECT_EQ(s[5]["menu"]["focus"], "MenuCanvas/GameTypeSelectMenuView/GameType/TwoWay");
    EXPECT_EQ(s[6]["menu"]["focus"], "MenuCanvas/GameTypeSelectMenuView/GameType/OneWay");
    EXPECT_EQ(s[7]["scene"], "Game");
    // The choice of game type must be the latest event in the log, not just one among them.
    EXPECT_EQ(s[8]["events"].back()["event"], "OneWayMode");
}

// Esc goes back as each panel's own back or close button would; on the main menu it asks whether
// to quit, and quitting ends the game there and then.
TEST(MenuKeys, EscapeGoesBackAndOnTheMainMenuAsksToQuit) {
    TempDir data;
    // Escape is pressed five times: it closes the settings, closes the garage, opens the quit
    // question, cancels it and opens it again for the click on Quit. The fifth press has no
    // snapshot, and the state command after the click must print nothing, which leaves four.
    const RunResult r = Keys(data, "wait MainMenuView\nclick MainMenuView/SettingsButton\nframes 1\n" + Press("escape") + "state\n" +
                                       "click MainMenuView/GarageButton\nframes 1\n" + Press("escape") + "state\n" +
                                       Press("escape") + "state\n" + Press("escape") + "state\n" + Press("escape") +
                                       "click QuitMenuView/Box/Quit\nframes 1\nstate\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto s = States(r);
    ASSERT_EQ(s.size(), 4u) << "nothing runs after the quit";
    EXPECT_EQ(s[0]["menu"]["panels"], Json::array({"MainMenuView"})) << "the settings closed";
    EXPECT_EQ(s[1]["menu"]["panels"], Json::array({"MainMenuView"})) << "the garage closed, selecting its car";
    EXPECT_EQ(s[2]["menu"]["panels"], Json::array({"QuitMenuView"}));
    EXPECT_EQ(s[3]["menu"]["panels"], Json::array({"MainMenuView"})) << "Esc on the question is its cancel";
}

// The game-over screen takes the arrows and Enter as the menus do: on to the main menu by keys.
TEST(MenuKeys, TheGameOverScreenWorksByKeys) {
    TempDir data;
    // Down is the first move on this screen and puts the focus on Restart; right and Enter then
    // have to lead to the main menu, which the final wait and scene confirm.
    const RunResult r = Keys(data, "ads fill off\nwait Startup\njoystick 0.3 1\nwait GameOverMenuView 150\njoystick 0 0\nframes 1\n" +
                                       Press("down") + "get GameOverMenuView\n" + Press("right") + Press("enter") +
                                       "wait MainMenuView 10\nstate\n",
                           {"--mode", "one-way"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = States(r);
    ASSERT_EQ(s.size(), 2u);
    bool focused = false;
    // The type is tested first so that focused is read only from a navigator; other behaviours
    // need not have that key, and a const object may not be indexed by a missing one.
    for (const Json& b : s[0]["behaviours"]) focused |= b["type"] == "FocusNavigator" && b["focused"] == "Restart";
    EXPECT_TRUE(focused) << s[0].dump();
    EXPECT_EQ(s[1]["scene"], "Menu");
}

// The pause menu by keys: continue has the focus as it opens, the arrows walk its buttons, its
// settings open in place of them and Esc brings the focus back to the settings button.
TEST(MenuKeys, ThePauseMenuIsWalkedByKeysIntoItsSettingsAndBack) {
    TempDir data;
    // Pauses and prints the menu as one snapshot. It is used twice, to show that the second
    // opening starts at continue again although the menu was used in between.
    const std::string pause = Press("escape") + "get PauseMenuView\n";
    // The buttons run continue, restart, main menu, settings from top to bottom. After the
    // snapshot on restart, two of the three downs reach settings and the third has nowhere to go.
    // One up from settings therefore lands on the main menu button, which Enter presses at the
    // end.
    const RunResult r = Keys(data, "wait Startup\nframes 240\n" + pause + Press("enter") + "state\n" + pause + Press("down") +
                                       "get PauseMenuView\n" + Press("down") + Press("down") + Press("down") + "get PauseMenuView\n" +
                                       Press("enter") + "get SettingsMenu\n" + Press("down") + "get PauseMenuView\n" +
                                       Press("escape") + "frames 1\nget SettingsMenu\nget PauseMenuView\n" + Press("up") +
                                       Press("enter") + "wait MainMenuView 10\nstate\n",
                           {"--mode", "one-way"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = States(r);
    ASSERT_EQ(s.size(), 10u);
    // Reads the focused button's name from the navigator among the object's behaviours. The
    // fallback text matches none of the button names, so a missing navigator fails the equality
    // checks with a readable message.
    const auto focus = [](const Json& object) {
        for (const Json& b : object["behaviours"]) {
            if (b["type"] == "FocusNavigator") return b["focused"].get<std::string>();
        }
        return std::string("(no navigator)");
    };
    EXPECT_TRUE(s[0]["active"]) << "Esc pauses, and the same press does not continue";
    EXPECT_EQ(focus(s[0]), "ContinueButton");
    EXPECT_FALSE(s[1]["pause"]["visible"]) << "Enter continues at once";
    EXPECT_EQ(s[1]["timeScale"], 1.0);
    EXPECT_EQ(focus(s[2]), "ContinueButton") << "each opening starts at continue";
    EXPECT_EQ(focus(s[3]), "RestartButton");
    EXPECT_EQ(focus(s[4]), "SettingsButton") << "the bottom button keeps the focus";
    EXPECT_TRUE(s[5]["active"]) << "Enter opened the settings";
    // The down key was pressed while the settings were open, so this also shows that the pause
    // menu's own buttons did not take it.
    EXPECT_NE(focus(s[6]), "SettingsButton") << "the focus is in the settings now";
    EXPECT_NE(focus(s[6]), "");
    EXPECT_FALSE(s[7]["active"]) << "Esc closed the settings";
    EXPECT_EQ(focus(s[8]), "SettingsButton") << "back where it was";
    EXPECT_EQ(s[9]["scene"], "Menu") << "up to the main menu button, Enter";
}

// The reward panels go back by Esc as by their own buttons: the rate prompt's later, the daily
// reward's back (during its reveal too, as a click on back would) and the lucky wheel's back.
TEST(MenuKeys, EscapeLeavesTheRewardPanels) {
    TempDir data;
    // Written by hand instead of through SettleRewards: the last reward lies one day before the
    // date passed below, and the rating is marked as due, so both panels open at the start.
    std::ofstream(data.Path() / "Preferences") << R"({"should_rate_game":1,"last_got_the_reward":"2025-03-09 00:00:00Z"})";
    const RunResult r = RunKorvan({"--headless", "--seed", "2", "--date", "2025-03-10", "--data-dir", data.Path().string(),
                                   "--log-level", "error", "--script", "-"},
                                  "wait DailyRewardView\nframes 1\nstate\n" + Press("escape") + "state\n" +
                                      "click DailyRewardMenu/RewardItem0\nframes 40\nstate\n" + Press("escape") + "state\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = States(r);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0]["menu"]["ratePrompt"]["visible"]);
    EXPECT_TRUE(s[0]["menu"]["dailyReward"]["visible"]);
    EXPECT_FALSE(s[1]["menu"]["ratePrompt"]["visible"]) << "Esc is later";
    EXPECT_TRUE(s[1]["menu"]["dailyReward"]["visible"]) << "one panel at a time";
    EXPECT_TRUE(s[2]["menu"]["dailyReward"]["revealing"]);
    EXPECT_EQ(s[3]["menu"]["panels"], Json::array({"MainMenuView"}));
    // The reward must be credited even though the reveal was cut short.
    EXPECT_EQ(s[3]["data"]["currency"], 1500) << "the claimed reward paid";

    // Keys() replaces the preferences in the same directory, so the wheel part starts with neither
    // reward panel open and the click on the wheel button reaches the main menu.
    const RunResult wheel = Keys(data, "wait MainMenuView\nframes 1\nclick MainMenuView/LuckyWheelButton\nframes 1\nstate\n" +
                                           Press("escape") + "state\n");
    ASSERT_EQ(wheel.exitCode, 0) << wheel.err;
    const auto w = States(wheel);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_TRUE(w[0]["menu"]["luckyWheel"]["visible"]);
    EXPECT_EQ(w[1]["menu"]["panels"], Json::array({"MainMenuView"}));
}
