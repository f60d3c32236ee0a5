/*
 * Runs the game headless on scripted clicks and checks, in the JSON lines it prints, what
 * upgrades, car purchases, settings and test drives do to the player's data. A test may write a
 * starting balance with Savings, then calls Launch, which runs one process to its end and returns
 * its parsed output. The script's state, get and analytics commands each yield a line, so a test
 * finds its answers by counting those commands in order. Tests about keeping data call Launch
 * twice on one TempDir, so that what the second process knows comes from the disk.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// SettleRewards is called on the data directory before the game starts, and the arguments it
// returns go to that same run. A wrong exit code marks the test failed but still returns the
// lines, so callers assert the count before indexing. Output that is not JSON makes Json::parse
// throw, which ends the test.
std::vector<Json> Launch(const TempDir& data, const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--seed", "4", "--data-dir", data.Path().string(), "--log-level", "error",
                                     "--script", "-"};
    const auto today = SettleRewards(data);
    args.insert(args.end(), today.begin(), today.end());
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = RunKorvan(args, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> lines;
    for (const auto& line : Lines(r.out)) lines.push_back(Json::parse(line));
    return lines;
}

// A player who has saved up `currency`.
void Savings(const TempDir& data, long long currency) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a launch can read it. An earlier GameData is replaced whole.
    std::ofstream(data.Path() / "GameData") << R"({"_currency":)" << currency << R"(,"_highScore":[]})";
}

// The const operator[] of nlohmann::json cannot add a missing key, so the state must really hold
// menu, garage and this quality; asking for an absent one is an error in the test.
Json Row(const Json& state, const char* quality) { return state["menu"]["garage"][quality]; }

}

// Upgrade in the garage, buy a car in the showroom and go on to its garage, change both settings;
// a new launch on the same data finds every change kept.
TEST(MenuPurchases, UpgradeBuyAndSettingsAreKeptAcrossARestart) {
    TempDir data;
    Savings(data, 30000);
    // Seven lines come back: six from state and one from get, which is index 4. Clicks and frames
    // print nothing, so adding a state or get in the middle shifts every later index.
    const auto first = Launch(data,
                           "wait MainMenuView\nclick MainMenuView/GarageButton\nframes 1\nstate\n"
                           "click GarageMenuView/Engine/Upgrade\nframes 1\nstate\n"
                           "click GarageMenuView/Select\nframes 1\nclick MainMenuView/ShowroomButton\nframes 1\nstate\n"
                           "click CarShowroomMenuView/Buy\nframes 1\nstate\nget CarShowroomMenuView/Garage\n"
                           "click CarShowroomMenuView/Garage\nframes 1\nstate\nclick GarageMenuView/Select\nframes 1\n"
                           "click MainMenuView/SettingsButton\nframes 1\nclick SettingsMenu/SoundToggle\n"
                           "click SettingsMenu/MediumGraphic\nclick SettingsMenu/CloseButton\nframes 1\nstate\n");
    // An ASSERT, since the checks below index up to 6 and must not run on a shorter vector.
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0]["menu"]["panels"], Json::array({"GarageMenuView"}));
    EXPECT_EQ(Row(first[0], "engine"), Json({{"level", "1"}, {"price", "1500"}, {"upgradable", true}}));
    // The first engine upgrade costs the 1500 shown in the row before it: 30000 - 1500 = 28500.
    EXPECT_EQ(first[1]["data"]["currency"], 28500);
    EXPECT_EQ(Row(first[1], "engine"), Json({{"level", "2"}, {"price", "3000"}, {"upgradable", true}}));
    // Handling still stands at level 1 and 1500, so the click raised the engine alone and its new
    // price of 3000 did not spread to the other rows.
    EXPECT_EQ(Row(first[1], "handling"), Json({{"level", "1"}, {"price", "1500"}, {"upgradable", true}}));

    EXPECT_EQ(first[2]["menu"]["panels"], Json::array({"CarShowroomMenuView"}));
    EXPECT_EQ(first[2]["menu"]["car"], Json({{"id", 2}, {"index", 1}})) << "the first car not owned";
    // The car costs 24000, which leaves 4500; the second launch shows that same sum as text.
    EXPECT_EQ(first[3]["data"]["currency"], 28500 - 24000);
    EXPECT_EQ(first[3]["data"]["carId"], 2);
    EXPECT_EQ(first[4]["active"], true) << "bought: the way on to the garage shows";
    EXPECT_EQ(first[5]["menu"]["panels"], Json::array({"GarageMenuView"}));
    EXPECT_EQ(first[5]["menu"]["car"]["id"], 2);
    // Upgrade prices belong to the car: the first step of the engine cost 1500 on car 1 and costs
    // 2400 here.
    EXPECT_EQ(Row(first[5], "engine")["price"], "2400");
    const Json& settled = first[6];
    EXPECT_EQ(settled["menu"]["panels"], Json::array({"MainMenuView"}));
    EXPECT_EQ(settled["data"]["sound"], false);
    // MediumGraphic is stored as 1; the pause menu test below gets 0 from LowGraphic.
    EXPECT_EQ(settled["data"]["quality"], 1);

    const auto again = Launch(data, "wait MainMenuView\nframes 1\nstate\nclick MainMenuView/GarageButton\nframes 1\n"
                                 "click GarageMenuView/NextCar\nframes 1\nclick GarageMenuView/NextCar\nframes 1\nstate\n");
    ASSERT_EQ(again.size(), 2u);
    // Comparing the whole data object also covers the fields this test never names, such as the
    // high scores.
    EXPECT_EQ(again[0]["data"], settled["data"]) << "currency, car, sound and quality kept";
    EXPECT_EQ(again[0]["menu"]["currency"], "4500");
    EXPECT_EQ(again[0]["menu"]["car"]["id"], 2) << "the bought car is on the stage";
    // Browsing starts at the catalogue's first place: car 2, then round the cars not owned to car 1.
    EXPECT_EQ(again[1]["menu"]["car"], Json({{"id", 1}, {"index", 0}}));
    EXPECT_EQ(Row(again[1], "engine")["level"], "2") << "the upgrade kept";
}

// One below the price buys nothing and shows the notice; exactly the price buys and leaves 0.
TEST(MenuPurchases, BuyingNeedsTheWholePrice) {
    // The two sums lie on either side of the price of 24000, so a comparison that is off by one
    // fails in one of the rounds.
    for (const long long savings : {23999LL, 24000LL}) {
        SCOPED_TRACE(savings);
        TempDir data;
        Savings(data, savings);
        // The get prints a line whether or not the notice is showing, so both rounds expect two
        // lines and differ in the active flag.
        const auto lines = Launch(data, "wait MainMenuView\nclick MainMenuView/ShowroomButton\nframes 1\n"
                                     "click CarShowroomMenuView/Buy\nframes 1\nstate\nget NoCurrencyView\n");
        ASSERT_EQ(lines.size(), 2u);
        const bool enough = savings >= 24000;
        EXPECT_EQ(lines[0]["data"]["currency"], enough ? 0 : savings);
        EXPECT_EQ(lines[0]["data"]["carId"], enough ? 2 : 1);
        EXPECT_EQ(lines[1]["active"], !enough) << "the no-currency notice";
    }
}

// A rewarded ad watched to its end drives the showroom's car in a duel against the car before it;
// one closed early does nothing. The selected car stays as it was.
TEST(MenuPurchases, ATestDriveNeedsTheWholeAd) {
    for (const char* reward : {"earn", "skip"}) {
        SCOPED_TRACE(reward);
        TempDir data;
        // The ad lasts half a second and the script waits two after the click, so the state is
        // taken once the ad has ended and any change of scene has happened.
        const auto lines = Launch(data, std::string("ads duration 0.5\nads reward ") + reward +
                                         "\nwait MainMenuView\nseconds 3\nclick MainMenuView/ShowroomButton\nframes 1\n"
                                         "click CarShowroomMenuView/TestDrive\nseconds 2\nstate\nanalytics\n");
        ASSERT_EQ(lines.size(), 2u);
        const bool earned = std::string(reward) == "earn";
        EXPECT_EQ(lines[0]["scene"], earned ? "Game" : "Menu");
        EXPECT_EQ(lines[0]["data"]["carId"], 1);
        // The event is expected last in both rounds, so it is logged even when the ad earns
        // nothing.
        EXPECT_EQ(lines[1]["events"].back()["event"], "TestDrive");
        if (earned) {
            EXPECT_FALSE(lines[0]["rival"].is_null()) << "a duel";
        } else {
            EXPECT_EQ(lines[0]["menu"]["panels"], Json::array({"CarShowroomMenuView"}));
        }
    }
}

// The same settings panel in the pause menu: its changes are kept for the next launch.
TEST(MenuPurchases, SettingsChangedFromThePauseMenuAreKept) {
    TempDir data;
    // The mode flag leads straight into a run, where the pause button exists. The first state is
    // taken with the settings panel open over the pause menu, the second after it has closed.
    const auto first = Launch(data, "wait Startup\nseconds 4\nclick PauseButton\nclick PauseMenuView/ButtonsGroup/SettingsButton\n"
                                 "frames 1\nstate\nclick SettingsMenu/SoundToggle\nclick SettingsMenu/LowGraphic\n"
                                 "click SettingsMenu/CloseButton\nframes 1\nstate\n",
                           {"--mode", "one-way"});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["pause"]["visible"], true);
    EXPECT_EQ(first[1]["pause"]["buttons"]["continue"], true);
    EXPECT_EQ(first[1]["data"]["sound"], false);
    EXPECT_EQ(first[1]["data"]["quality"], 0);
    // No mode flag this time, so the game comes up in the main menu and has to read the settings
    // that were changed during a run.
    const auto again = Launch(data, "wait MainMenuView\nstate\n");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["data"]["sound"], false);
    EXPECT_EQ(again[0]["data"]["quality"], 0);
}

// The game-over screen sells the selected car's upgrades with what the run just paid.
TEST(MenuPurchases, AnUpgradeBoughtOnTheGameOverScreen) {
    TempDir data;
    // With 5000 in hand the 1500 upgrade is affordable however little the run pays.
    Savings(data, 5000);
    const auto lines = Launch(data, "ads fill off\nwait Startup\njoystick 0.3 1\nwait GameOverMenuView 150\nframes 1\nstate\n"
                                 "get GameOverMenuView/Brake\nclick GameOverMenuView/Brake/Upgrade\nframes 1\nstate\n"
                                 "get GameOverMenuView/Brake\n",
                           {"--mode", "one-way"});
    ASSERT_EQ(lines.size(), 4u);
    // What the run pays is not fixed here, so the balance on the game-over screen is read first
    // and the purchase is checked against it.
    const long long paid = lines[0]["data"]["currency"].get<long long>();
    // Level and price are read from the third entry of the widget's behaviours, so this relies on
    // the order in which they are listed.
    EXPECT_EQ(lines[1]["behaviours"][2]["price"], "1500");
    EXPECT_EQ(lines[1]["behaviours"][2]["level"], "1");
    EXPECT_EQ(lines[2]["data"]["currency"].get<long long>(), paid - 1500);
    EXPECT_EQ(lines[3]["behaviours"][2]["level"], "2");
    EXPECT_EQ(lines[3]["behaviours"][2]["price"], "3000");
}
