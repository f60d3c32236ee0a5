/*
 * Runs the headless binary with fixed seeds in separate processes and compares the JSON lines its
 * hash command prints. Hashes() holds the script and the parsing, and the first test sets two runs
 * of one seed against each other and against a run of another seed. The second test covers a
 * refused argument and the hash field in the summary of a run without a script.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

const char* const kKeys[] = {"hash", "transforms", "bodies", "entities", "records", "random"};

// The samples fall before the first frame, after 600 frames and after 1200. The exit code is
// checked with EXPECT because ASSERT macros need a function returning void, so callers assert the
// size before they index.
std::vector<Json> Hashes(int seed) {
    TempDir data;
    const RunResult r = RunKorvan({"--headless", "--mode", "two-way", "--seed", std::to_string(seed), "--autopilot",
                                   "--data-dir", data.Path().string(), "--log-level", "error", "--script", "-"},
                                  "hash\nframes 600\nhash\nframes 600\nhash\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> out;
    for (const std::string& line : Lines(r.out)) out.push_back(Json::parse(line));
    return out;
}

}

// The same binary, seed and inputs give the same hashes in another process, part by part; the run
// moves them on, and another seed gives others.
TEST(Hash, ASeededRunHashesTheSameInEveryProcess) {
    const std::vector<Json> first = Hashes(5), again = Hashes(5), other = Hashes(6);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(again.size(), 3u);
    ASSERT_EQ(other.size(), 3u);
    const std::regex hex("[0-9a-f]{16}");
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* key : kKeys) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(first[i].contains(key));
            EXPECT_TRUE(std::regex_match(first[i][key].get<std::string>(), hex));
        }
        // Whole objects are compared, so a field that kKeys doesn't list must match too.
        EXPECT_EQ(first[i], again[i]);
        EXPECT_NE(first[i]["random"], other[i]["random"]);
    }
    // Samples 1 and 2 lie 600 frames apart; records and random are not required to change between
    // them.
    for (const char* key : {"hash", "transforms", "bodies", "entities"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(first[1][key], first[2][key]) << "ten seconds of driving left it as it was";
    }
}

TEST(Hash, TakesNoArgumentsAndTheSummaryEndsWithIt) {
    TempDir data;
    const RunResult bad = RunKorvan({"--headless", "--data-dir", data.Path().string(), "--log-level", "error",
                                     "--script", "-"},
                                    "hash now\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("\"line\":1"), std::string::npos) << bad.err;

    const RunResult summary = RunKorvan({"--headless", "--mode", "one-way", "--seed", "4", "--seconds", "5",
                                         "--data-dir", data.Path().string(), "--log-level", "error"});
    ASSERT_EQ(summary.exitCode, 0) << summary.err;
    const Json line = Json::parse(Lines(summary.out).back());
    EXPECT_TRUE(std::regex_match(line["hash"].get<std::string>(), std::regex("[0-9a-f]{16}"))) << line;
}
