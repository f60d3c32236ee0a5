#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// One device's words for the console: the focus moves, the press, the way back, the pause, and
// holding the controls that drive the car into the traffic and letting go of them.
struct Device {
    const char* name;
    const char* command;  // "key" or "pad"
    const char* up;
    const char* down;
    const char* left;
    const char* right;
    const char* press;
    const char* back;
    const char* pause;
    const char* drive;
    const char* letGo;
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class DeviceJourney : public ::testing::TestWithParam<Device> {
protected:
    // Down for a frame, up for a frame.
    std::string Tap(const char* name) const {
        const std::string c = GetParam().command;
        return c + " " + name + " down\nframes 1\n" + c + " " + name + " up\nframes 1\n";
    }
    std::vector<Json> Launch(const TempDir& data, const std::string& script) const {
        std::vector<std::string> args = {"--headless", "--seed", "2", "--data-dir", data.Path().string(), "--log-level", "error",
                                         "--script", "-"};
        const auto today = SettleRewards(data);
        args.insert(args.end(), today.begin(), today.end());
        const RunResult r = RunKorvan(args, "ads fill off\n" + script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> lines;
        for (const auto& line : Lines(r.out)) lines.push_back(Json::parse(line));
        return lines;
    }
};

}

// The whole loop with one device and nothing else: from the main menu into a one-way run, a pause
// left by the press and one by the way back, the game-over screen to the main menu, an upgrade in
// the garage, sound and quality in the settings; a second launch finds all of it kept.
TEST_P(DeviceJourney, TheWholeLoopByOneDeviceAloneIsKeptAcrossARestart) {
    const Device& d = GetParam();
    TempDir data;
    std::ofstream(data.Path() / "GameData") << R"({"_currency":5000,"_highScore":[]})";
    const std::string script =
        // Main menu: the first move finds PLAY, the play panel's first move the single player's page.
        std::string("wait MainMenuView\nframes 1\n") + Tap(d.down) + "state\n" + Tap(d.press) + Tap(d.right) + Tap(d.press) +
        Tap(d.down) + Tap(d.up) + "state\n" + Tap(d.press) + "wait Startup 5\n" +
        // The run: paused and resumed twice on the way to its end.
        d.drive + "seconds 5\n" + d.letGo + Tap(d.pause) + "state\n" + Tap(d.press) + "state\n" + d.drive + "seconds 1\n" +
        d.letGo + Tap(d.pause) + Tap(d.back) + "state\n" + d.drive + "wait GameOverMenuView 150\n" + d.letGo + "frames 1\n" +
        // Game over: restart first, main menu to its right.
        Tap(d.down) + Tap(d.right) + Tap(d.press) + "wait MainMenuView 10\nframes 1\nstate\n" +
        // Garage: the engine's upgrade right of the select button; back selects the car and closes.
        Tap(d.down) + Tap(d.down) + Tap(d.left) + Tap(d.press) + Tap(d.down) + Tap(d.right) + "state\n" + Tap(d.press) +
        "state\n" + Tap(d.back) + "frames 1\nstate\n" +
        // Settings, two to the right of the garage's button: sound off, the middle quality.
        Tap(d.right) + Tap(d.right) + Tap(d.press) + Tap(d.up) + Tap(d.up) + "state\n" + Tap(d.press) + Tap(d.down) +
        Tap(d.press) + Tap(d.back) + "state\n";
    const auto first = Launch(data, script);
    ASSERT_EQ(first.size(), 11u);
    EXPECT_EQ(first[0]["menu"]["focus"], "MenuCanvas/MainMenuView/GameButton");
    EXPECT_EQ(first[1]["menu"]["focus"], "MenuCanvas/GameTypeSelectMenuView/GameType/OneWay");
    EXPECT_EQ(first[2]["pause"]["visible"], true);
    EXPECT_EQ(first[2]["timeScale"], 0.0);
    EXPECT_EQ(first[3]["pause"]["visible"], false) << "the press on continue";
    EXPECT_EQ(first[3]["timeScale"], 1.0);
    EXPECT_EQ(first[4]["pause"]["visible"], false) << "the way back goes on with the run";
    EXPECT_EQ(first[4]["timeScale"], 1.0);
    const Json& back = first[5];
    EXPECT_EQ(back["scene"], "Menu");
    const long long paid = back["data"]["currency"].get<long long>() - 5000;
    EXPECT_GT(paid, 0) << "the run paid its score";
    EXPECT_EQ(back["data"]["highScore"][0]["score"].get<long long>(), paid);
    EXPECT_EQ(first[6]["menu"]["focus"], "MenuCanvas/GarageMenuView/Engine/Upgrade");
    EXPECT_EQ(first[6]["menu"]["garage"]["engine"]["level"], "1");
    EXPECT_EQ(first[7]["menu"]["garage"]["engine"]["level"], "2");
    EXPECT_EQ(first[7]["data"]["currency"].get<long long>(), 5000 + paid - 1500);
    EXPECT_EQ(first[8]["menu"]["panels"], Json::array({"MainMenuView"}));
    EXPECT_EQ(first[8]["menu"]["focus"], "MenuCanvas/MainMenuView/GarageButton") << "the focus is back where it was";
    EXPECT_EQ(first[9]["menu"]["focus"], "MenuCanvas/SettingsMenu/SoundToggle");
    const Json& settled = first[10];
    EXPECT_EQ(settled["menu"]["panels"], Json::array({"MainMenuView"}));
    EXPECT_EQ(settled["data"]["sound"], false);
    EXPECT_EQ(settled["data"]["quality"], 1);

    const auto again = Launch(data, "wait MainMenuView\nframes 1\nstate\n" + Tap(d.down) + Tap(d.down) + Tap(d.left) +
                                        Tap(d.press) + "state\n");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["data"], settled["data"]) << "currency, score, sound and quality kept";
    EXPECT_EQ(again[1]["menu"]["garage"]["engine"]["level"], "2") << "the upgrade kept";
}

INSTANTIATE_TEST_SUITE_P(
    KeysOrController, DeviceJourney,
    ::testing::Values(Device{"Keyboard", "key", "up", "down", "left", "right", "enter", "escape", "p",
                             "key up down\nkey right down\n", "key up up\nkey right up\n"},
                      Device{"Gamepad", "pad", "dpad-up", "dpad-down", "dpad-left", "dpad-right", "a", "b", "start",
                             "pad left-y -1\npad left-x 0.6\n", "pad left-y 0\npad left-x 0\n"}),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });
