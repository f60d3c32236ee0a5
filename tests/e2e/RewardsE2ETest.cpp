/*
 * Plays the game headless by script and checks the daily reward, the lucky wheel, the rate prompt
 * and the game's calendar from outside. A test gives one data directory to its launches in turn,
 * so what a later launch knows comes from what an earlier one stored there, and the order of the
 * launches matters. Launch fixes the seed and the date and parses the printed JSON, which the
 * tests then read by position. Stored upgrades are read straight from the game's own files, while
 * launches that must be refused call RunKorvan directly for its exit code and error lines.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// Widget paths as the script's click and get commands take them. The two continue buttons share
// the end of their path, so the menu in front tells them apart.
constexpr const char* kClaimItem0 = "DailyRewardMenu/RewardItem0";
constexpr const char* kDailyContinue = "DailyRewardMenu/RewardBackground/TapToContinueButton";
constexpr const char* kWheelContinue = "LuckyWheelMenu/RewardBackground/TapToContinueButton";

// The output of one launch. lines holds one entry for each printing command (state, get, links,
// prefs, analytics) in script order, while wait, click, frames and ads add none, so adding a
// printing command to a script shifts the indices after it.
struct Launched {
    std::vector<Json> lines;
    std::string err;
};

// One launch on data, with today fixed; every output line parsed.
Launched Launch(const TempDir& data, const std::string& date, const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--seed", "5", "--date", date, "--data-dir", data.Path().string(),
                                     "--log-level", "error", "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = RunKorvan(args, script);
    // An ASSERT cannot be used in a function that returns a value, so a failed launch is only
    // recorded here and the test goes on. The callers therefore assert the number of lines before
    // they index into them.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Launched run{{}, r.err};
    // Parsing throws on a line that is not JSON, so stray text on standard output fails the test.
    for (const auto& line : Lines(r.out)) run.lines.push_back(Json::parse(line));
    return run;
}

// A missing file gives an empty object and a malformed one a discarded value, since exceptions are
// turned off in the parse. On both, contains is false, so the readers below fall back to their
// defaults.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

// The count stored for one upgrade type, taken from the first entry of that type. No file, no list
// and no entry all read as 0.
int FreeUpgrades(const TempDir& data, int type) {
    const Json cars = ReadJson(data.Path() / "CarSettings");
    // cars is const, so indexing an absent key would be undefined instead of inserting it; this
    // check has to come before the loop.
    if (!cars.contains("_freeUpgrades")) return 0;
    for (const auto& entry : cars["_freeUpgrades"]) {
        if (entry["type"] == type) return entry["count"];
    }
    return 0;
}

[[maybe_unused]] int OwnedCars(const TempDir& data) {
    const Json cars = ReadJson(data.Path() / "CarSettings");
    int owned = 0;
    if (cars.contains("_cars")) {
        for (const auto& car : cars["_cars"]) owned += car["unlocked"].get<bool>();
    }
    return owned;
}

}

// A first launch opens the daily reward with item 0 due; the claim pays 500 when the reveal ends;
// a relaunch the same day opens nothing; the next day and after a gap the next items are due.
TEST(RewardsJourney, TheDailyTrackOverDaysAndRelaunches) {
    TempDir data;
    // The five printing commands sample the claim as it proceeds: before it, the tag of the item,
    // one frame after the click, 40 frames later, and the menu once the view is closed. The fourth
    // is taken before the continue button is clicked, so the payment does not depend on that
    // click.
    const Launched first = Launch(data, "2025-03-10",
                             std::string("wait DailyRewardView\nframes 1\nstate\nget ") + kClaimItem0 +
                                 "/Today\nclick " + kClaimItem0 + "\nframes 1\nstate\nframes 40\nstate\nclick " +
                                 kDailyContinue + "\nclick DailyRewardView/Back\nframes 1\nget MainMenuView\n");
    ASSERT_EQ(first.lines.size(), 5u);
    const Json& opened = first.lines[0]["menu"]["dailyReward"];
    EXPECT_TRUE(opened["visible"]);
    EXPECT_TRUE(opened["due"]);
    EXPECT_EQ(opened["streak"], 0);
    EXPECT_TRUE(first.lines[1]["active"]) << "item 0 is tagged as today";
    const Json& counted = first.lines[2];
    EXPECT_EQ(counted["menu"]["dailyReward"]["streak"], 1);
    // pending holds an item's index, so 0 means that item 0 awaits its payment; nothing pending is
    // null.
    EXPECT_EQ(counted["menu"]["dailyReward"]["pending"], 0);
    EXPECT_EQ(counted["data"]["currency"], 1000) << "paid only when the reveal ends";
    EXPECT_EQ(first.lines[3]["data"]["currency"], 1500);
    EXPECT_EQ(first.lines[3]["menu"]["dailyReward"]["pending"], nullptr);
    EXPECT_TRUE(first.lines[4]["active"]) << "the main menu returns";

    const Launched sameDay = Launch(data, "2025-03-10", "wait MainMenuView\nframes 1\nstate\n");
    ASSERT_EQ(sameDay.lines.size(), 1u);
    EXPECT_FALSE(sameDay.lines[0]["menu"]["dailyReward"]["visible"]);
    EXPECT_FALSE(sameDay.lines[0]["menu"]["dailyReward"]["due"]);
    EXPECT_EQ(sameDay.lines[0]["data"]["currency"], 1500) << "kept across the relaunch";

    const std::string claimNext = "wait DailyRewardView\nframes 1\nclick DailyRewardMenu/RewardItem{}\nframes 40\nstate\n";
    // Puts the item number in place of the {} and launches on the shared data. The item due is the
    // streak before the claim: with a streak of 1 it is RewardItem1, and claiming it makes the
    // streak 2.
    auto claim = [&](const char* date, int item) {
        std::string script = claimNext;
        script.replace(script.find("{}"), 2, std::to_string(item));
        return Launch(data, date, script);
    };
    const Launched nextDay = claim("2025-03-11", 1);
    ASSERT_EQ(nextDay.lines.size(), 1u);
    EXPECT_EQ(nextDay.lines[0]["menu"]["dailyReward"]["streak"], 2);
    EXPECT_EQ(FreeUpgrades(data, 1), 1) << "one free handling upgrade";
    const Launched afterAGap = claim("2025-03-19", 2);
    ASSERT_EQ(afterAGap.lines.size(), 1u);
    EXPECT_EQ(afterAGap.lines[0]["menu"]["dailyReward"]["streak"], 3) << "a gap of days loses nothing";
    // The two claims since the 1500 add 1500 between them.
    EXPECT_EQ(afterAGap.lines[0]["data"]["currency"], 3000);
}

// The free spin, then a paid spin: an ad closed early pays nothing and stores nothing, an ad
// watched to its end turns the wheel. Everything is still there after a relaunch.
TEST(RewardsJourney, AFreeSpinThenOneForAnAdWatchedToItsEnd) {
    TempDir data;
    const auto today = SettleRewards(data);
    // SettleRewards returns launch flags, and the second of them is the date. Both launches below
    // use it, so they fall on the same day.
    const std::string date = today[1];
    // The first Back click comes while the wheel still turns, and the state 900 frames later shows
    // that it closed nothing. The ad outcome is switched from skip to earn between the two paid
    // attempts, so each attempt meets its own outcome.
    const Launched run = Launch(data, date,
                           std::string("ads duration 0.2\nwait MainMenuView\nframes 20\nclick MainMenuView/LuckyWheelButton\n"
                                       "frames 1\nstate\nclick LuckyWheelMenu/Spin\nframes 1\nstate\nclick LuckyWheelView/Back\n"
                                       "frames 900\nstate\nclick ") +
                               kWheelContinue +
                               "\nads reward skip\nclick LuckyWheelMenu/Spin\nframes 30\nstate\nads reward earn\nframes 30\n"
                               "click LuckyWheelMenu/Spin\nframes 30\nstate\nframes 900\nstate\nclick " + kWheelContinue +
                               "\nclick LuckyWheelView/Back\nframes 1\nget MainMenuView\nanalytics\n");
    ASSERT_EQ(run.lines.size(), 8u) << run.err;
    const Json& before = run.lines[0]["menu"]["luckyWheel"];
    EXPECT_TRUE(before["visible"]);
    EXPECT_TRUE(before["freeSpin"]);
    const Json& spinning = run.lines[1]["menu"]["luckyWheel"];
    EXPECT_TRUE(spinning["rotating"]);
    EXPECT_FALSE(spinning["freeSpin"]) << "the day is counted when the spin starts";
    const int target = spinning["target"];
    EXPECT_EQ(spinning["pending"], target);
    const Json& rested = run.lines[2]["menu"]["luckyWheel"];
    EXPECT_TRUE(rested["visible"]) << "the back button waited for the wheel";
    EXPECT_FALSE(rested["rotating"]);
    // Eight segments of 45 degrees: target 3 rests at 360 - 135 = 225. Target 0 needs its own case
    // because the formula would give 360 where the wheel reports 0.
    EXPECT_NEAR(rested["angle"].get<double>(), target == 0 ? 0.0 : 360.0 - 45.0 * target, 0.01);
    EXPECT_EQ(rested["pending"], nullptr);
    const Json& skipped = run.lines[3]["menu"]["luckyWheel"];
    EXPECT_FALSE(skipped["rotating"]) << "an ad closed early turns nothing";
    EXPECT_EQ(skipped["pending"], nullptr);
    EXPECT_TRUE(run.lines[4]["menu"]["luckyWheel"]["rotating"]) << "an ad watched to its end turns the wheel";
    EXPECT_FALSE(run.lines[5]["menu"]["luckyWheel"]["rotating"]);
    EXPECT_TRUE(run.lines[6]["active"]);
    std::vector<std::string> events;
    for (const auto& e : run.lines[7]["events"]) events.push_back(e["event"]);
    // The skipped ad logs LuckyWheelForVideo as well, so two of them stand beside a single paid
    // turn.
    EXPECT_EQ(events, (std::vector<std::string>{"LuckyWheelDaily", "LuckyWheelForVideo", "LuckyWheelForVideo"}));

    const Launched again = Launch(data, date, "wait MainMenuView\nframes 1\nstate\nprefs\n");
    ASSERT_EQ(again.lines.size(), 2u);
    EXPECT_FALSE(again.lines[0]["menu"]["luckyWheel"]["freeSpin"]);
    EXPECT_EQ(again.lines[0]["data"]["currency"], run.lines[5]["data"]["currency"]);
    // The day is stored as its midnight, without the time of the spin.
    EXPECT_EQ(again.lines[1]["last_rotated_wheel"], date + " 00:00:00Z");
    EXPECT_FALSE(again.lines[1].contains("pending_wheel_segment"));
}

// A garage select makes the prompt due; it opens at the next menu start, beside a due daily
// reward, and the rate button records the store link; after that it never opens again.
TEST(RewardsJourney, TheRatePromptAfterAGarageSelect) {
    TempDir data;
    // The daily reward is closed without a claim, so it is still due on the same date and opens
    // beside the prompt in the next launch.
    const Launched select = Launch(data, "2025-03-10",
                              "wait DailyRewardView/Back\nclick DailyRewardView/Back\nframes 1\nclick MainMenuView/GarageButton\n"
                              "frames 1\nclick Select\nframes 2\nstate\n");
    ASSERT_EQ(select.lines.size(), 1u);
    EXPECT_FALSE(select.lines[0]["menu"]["ratePrompt"]["visible"]) << "not at once";
    EXPECT_TRUE(select.lines[0]["menu"]["ratePrompt"]["due"]);

    const Launched prompt = Launch(data, "2025-03-10",
                              "wait RateGameView\nframes 1\nstate\nclick RateGameView/RateGameButton\nframes 1\nlinks\nstate\n");
    ASSERT_EQ(prompt.lines.size(), 3u);
    EXPECT_TRUE(prompt.lines[0]["menu"]["ratePrompt"]["visible"]);
    EXPECT_TRUE(prompt.lines[0]["menu"]["dailyReward"]["visible"]) << "both open together";
    // The whole array is compared, so one click must record exactly one link.
    EXPECT_EQ(prompt.lines[1]["links"], Json::array({"market://details?id=io.korvan.game"}));
    EXPECT_FALSE(prompt.lines[2]["menu"]["ratePrompt"]["visible"]);

    const Launched later = Launch(data, "2025-03-10", "wait MenuCanvas\nframes 2\nstate\n");
    ASSERT_EQ(later.lines.size(), 1u);
    EXPECT_FALSE(later.lines[0]["menu"]["ratePrompt"]["visible"]);
    EXPECT_FALSE(later.lines[0]["menu"]["ratePrompt"]["due"]);
}

// Bad input is refused at two points: a bad --date with a single error line, and a bad clock
// command in the middle of a script, after the commands before it have taken effect and printed.
TEST(RewardsJourney, BadDatesAndClockCommandsAreRefusedInOneLine) {
    TempDir data;
    // The first has the right form but names a day that does not exist; the others have the wrong
    // form.
    for (const char* bad : {"2025-02-30", "03/10/2025", "tomorrow"}) {
        SCOPED_TRACE(bad);
        const RunResult r = RunKorvan({"--headless", "--frames", "1", "--date", bad, "--data-dir", data.Path().string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
    const RunResult r = RunKorvan({"--headless", "--date", "2024-12-31", "--data-dir", data.Path().string(), "--log-level",
                                   "error", "--script", "-"},
                                  "clock\nclock advance 1\nclock advance -366\nclock set 2024-02-29\nclock set 2023-02-29\n");
    EXPECT_EQ(r.exitCode, 2);
    // Five commands give four lines, as the refused one prints nothing. 2024 is a leap year, so
    // 366 days back from 2025-01-01 is 2024-01-01, and February 29 exists in 2024 but not in 2023.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{R"({"today":"2024-12-31"})", R"({"today":"2025-01-01"})",
                                                       R"({"today":"2024-01-01"})", R"({"today":"2024-02-29"})"}));
    EXPECT_NE(r.err.find("\"line\":5"), std::string::npos) << r.err;
}

// A stored date that no longer parses (the locale changed, the file was edited) counts as
// yesterday: the reward is due, one error line says so, nothing crashes.
TEST(RewardsJourney, AStoredDateThatDoesNotParseMakesTheRewardDue) {
    TempDir data;
    // Written before the first launch, so the game meets the bad date when it loads its
    // preferences.
    std::ofstream(data.Path() / "Preferences") << R"({"current_reward_streak":2,"last_got_the_reward":"last week"})";
    const RunResult r = RunKorvan({"--headless", "--date", "2025-03-10", "--data-dir", data.Path().string(), "--log-level",
                                   "error", "--script", "-"},
                                  "wait DailyRewardView\nframes 5\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json state = Json::parse(Lines(r.out).at(0));
    EXPECT_TRUE(state["menu"]["dailyReward"]["due"]);
    // The unreadable date makes the reward due but leaves the stored streak as it was.
    EXPECT_EQ(state["menu"]["dailyReward"]["streak"], 2);
    int lines = 0;
    // Each matching line adds 1. The total must be exactly 1 although several frames run, so the
    // error may not repeat from frame to frame.
    for (const auto& line : Lines(r.err)) lines += line.find("last week") != std::string::npos;
    EXPECT_EQ(lines, 1) << r.err;
}
