#include "e2e/Korvan.h"
#include "support/FileText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::ordered_json;

// Guards refactorings and optimisations: fixed seeded runs of every game type must end exactly as
// stored. A change that means to alter runs regenerates the file in the same commit:
//   KORVAN_UPDATE_FIXED_RUNS=1 build/debug/tests/e2e_tests --gtest_filter='FixedRuns.*'

namespace {

const std::string kStored = std::string(KORVAN_SOURCE_DIR) + "/tests/e2e/fixed-runs.json";

struct FixedRun {
    std::string mode;
    int seed;
    bool autopilot;
    int seconds;
};

std::string Name(const FixedRun& run) {
    return run.mode + " seed " + std::to_string(run.seed) + (run.autopilot ? " autopilot " : " no input ") +
           std::to_string(run.seconds) + " s";
}

// The summary without its wall-clock time, the one field that may differ between equal runs.
Json Play(const FixedRun& run) {
    TempDir data;
    std::vector<std::string> args = {"--headless", "--seed", std::to_string(run.seed), "--mode", run.mode,
                                     "--seconds", std::to_string(run.seconds), "--data-dir", data.Path().string(),
                                     "--log-level", "error"};
    if (run.autopilot) args.push_back("--autopilot");
    const RunResult r = RunKorvan(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    if (lines.empty()) return Json();
    Json summary = Json::parse(lines.back(), nullptr, false);
    if (summary.is_object()) summary.erase("wallClock");
    return summary;
}

}

TEST(FixedRuns, EveryGameTypeEndsExactlyAsStored) {
    std::vector<FixedRun> runs;
    for (const char* mode : {"one-way", "two-way", "time-attack", "bomb-attack", "duel"}) {
        runs.push_back({mode, 1, true, 120});
        runs.push_back({mode, 2, true, 120});
        runs.push_back({mode, 3, false, 90});
    }

    Json played = Json::object();
    for (const FixedRun& run : runs) played[Name(run)] = Play(run);

    if (std::getenv("KORVAN_UPDATE_FIXED_RUNS")) {
        Korvan::Testing::WriteText(kStored, played.dump(2) + "\n");
        GTEST_SKIP() << "stored the summaries in " << kStored;
    }

    const Json stored = Json::parse(Korvan::Testing::ReadText(kStored), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << "cannot read " << kStored;
    for (const FixedRun& run : runs) {
        SCOPED_TRACE(Name(run));
        ASSERT_TRUE(stored.contains(Name(run))) << "no stored summary: regenerate the file";
        Json playedRest = played[Name(run)], storedRest = stored[Name(run)];
        playedRest.erase("hash");
        storedRest.erase("hash");
        EXPECT_EQ(playedRest.dump(), storedRest.dump());
        // The hash also covers state that leaves these numbers alone (an object added to the
        // scene, a component's field): say so, so that its cause can be told from a changed run.
        EXPECT_EQ(played[Name(run)].value("hash", ""), stored[Name(run)].value("hash", ""))
            << "the state hash at the end differs (a part by part comparison: `hash` in a --script run)";
    }
}
