#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

constexpr int kRunsPerType = 20;
constexpr int kFrames = 420;  // the countdown and about four seconds of driving: seven stored hashes and the end's

// Seeds spread over the whole 64 bits, the same in every run of the test (splitmix64).
std::uint64_t SeedOf(int n) {
    std::uint64_t z = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(n + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The summary line of a run, or null with the test failed.
Json SummaryOf(const RunResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(lines.size(), 1u) << r.out;
    return lines.size() == 1 ? Json::parse(lines[0]) : Json();
}

Json BotRun(const std::string& mode, std::uint64_t seed, const std::string& record) {
    TempDir data;
    std::vector<std::string> args = {"--headless", "--mode", mode, "--autopilot", "--seed", std::to_string(seed), "--frames",
                                     std::to_string(kFrames), "--data-dir", data.Path().string(), "--log-level", "error"};
    if (!record.empty()) args.insert(args.end(), {"--record", record});
    return SummaryOf(RunKorvan(args));
}

class ReplayDeterminism : public ::testing::TestWithParam<int> {};

const char* const kModes[] = {"one-way", "two-way", "time-attack", "bomb-attack", "duel"};

}

// Bot runs of every game type over seeds of their own, each recorded and replayed in another
// process: the replay meets every stored hash and ends where the run ended, and a run without the
// recording ends there too.
TEST_P(ReplayDeterminism, BotRunsReplayToTheSameHashAtEveryCheck) {
    const std::string mode = kModes[GetParam()];
    TempDir dir;
    for (int i = 0; i < kRunsPerType; ++i) {
        const std::uint64_t seed = SeedOf(GetParam() * kRunsPerType + i);
        SCOPED_TRACE(mode + " --seed " + std::to_string(seed));
        const std::string file = (dir.Path() / ("run" + std::to_string(i) + ".kvr")).string();
        const Json recorded = BotRun(mode, seed, file);
        const Json replayed = SummaryOf(RunKorvan({"--replay", file, "--log-level", "error"}));
        ASSERT_TRUE(recorded.contains("hash") && replayed.contains("hash"));
        EXPECT_EQ(replayed["hash"], recorded["hash"]);
        EXPECT_EQ(replayed["frames"], kFrames);
        EXPECT_EQ(replayed["distance"], recorded["distance"]);
        // Recording only watches: every fourth seed also runs without it.
        if (i % 4 == 0) {
            EXPECT_EQ(BotRun(mode, seed, "")["hash"], recorded["hash"]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, ReplayDeterminism, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const std::string name = kModes[info.param];
                             std::string out;
                             for (char c : name) {
                                 if (c != '-') out += c;
                             }
                             return out;
                         });
