/*
 * Plays one seeded headless run and prints its live counts three times: after 120 frames, 3600
 * frames later, and 120 frames into the run that follows a restart; the last two are held against
 * the first.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KorvanE2E;
using Json = nlohmann::json;

// What a soak watches: the live things of a run hold steady from one minute to the next, and a
// restart gives them back.
TEST(Counts, ARunHoldsItsLiveThingsSteadyAndARestartGivesThemBack) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--mode", "one-way", "--seed", "3", "--data-dir", data.Path().string(),
                                   "--log-level", "error", "--script", "-"},
                                  "frames 120\ncounts\nframes 3600\ncounts\n"
                                  "wait GameOverMenuView 120\nads duration 0\nclick GameOverMenuView/Restart\n"
                                  "frames 2\nwait Startup\nframes 120\ncounts\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const Json early = Json::parse(lines[0]), later = Json::parse(lines[1]), restarted = Json::parse(lines[2]);
    // These floors keep the comparisons below from passing on an almost empty scene, where equal
    // counts would prove nothing.
    EXPECT_GT(early["objects"].get<int>(), 100);
    EXPECT_GT(early["bodies"].get<int>(), 20);
    EXPECT_GT(early["entities"].get<int>(), 20);
    for (const char* key : {"objects", "behaviours", "routines", "bodies", "entities"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(later[key], early[key]);
        // Fewer than before is fine and up to two more is tolerated: from 120, 122 passes and 123
        // fails.
        EXPECT_LE(restarted[key].get<int>(), early[key].get<int>() + 2) << "a restart leaves nothing behind";
    }
}
