#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace Korvan::Engine;

namespace {
// Each step lists the pairs touching in it (a pair may be listed twice: two manifolds).
std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> RunSteps(
    ContactTracker& tracker, const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>& steps) {
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> begun;
    std::vector<ContactEvent> events;
    for (const auto& step : steps) {
        events.clear();
        for (auto [a, b] : step) {
            ContactEvent e;
            e.relativeSpeed = static_cast<float>(a * 100 + b);  // identifies the pair as reported
            tracker.Touch(ContactTracker::MakeKey(a, b), e);
        }
        tracker.Finish(events);
        begun.emplace_back();
        for (const auto& e : events) {
            const auto code = static_cast<std::uint32_t>(e.relativeSpeed);
            begun.back().push_back({code / 100, code % 100});
        }
    }
    return begun;
}
}

TEST(ContactTracker, ReportsEachPairOncePerTouch) {
    ContactTracker tracker;
    const auto begun = RunSteps(tracker, {
        {{1, 2}},                  // begins
        {{1, 2}, {2, 1}},          // still touching, seen from both sides: nothing
        {{3, 1}, {1, 2}, {1, 3}},  // a second pair begins once, reported as first seen
        {},                        // both separate
        {{2, 1}},                  // touching again is a new touch
    });
    const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> want = {
        {{1, 2}}, {}, {{3, 1}}, {}, {{2, 1}},
    };
    EXPECT_EQ(begun, want);
    EXPECT_EQ(tracker.TouchingPairs(), 1u);
}

TEST(ContactTracker, APartingShorterThanTheGraceIsTheSameTouch) {
    ContactTracker tracker;
    tracker.SetGraceSteps(2);
    const auto begun = RunSteps(tracker, {
        {{1, 2}, {3, 4}},  // both begin
        {},                // apart one step
        {{1, 2}},          // back within the grace: no event; 3-4 still apart
        {{1, 2}},          // 3-4 apart for two steps: still within the grace
        {{1, 2}},          // 3-4 apart for three: its touch has ended
        {{1, 2}, {3, 4}},  // so this is a new one
    });
    const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> want = {
        {{1, 2}, {3, 4}}, {}, {}, {}, {}, {{3, 4}},
    };
    EXPECT_EQ(begun, want);
    EXPECT_EQ(tracker.TouchingPairs(), 2u);
}

TEST(ContactTracker, KeysDoNotDependOnOrder) {
    EXPECT_EQ(ContactTracker::MakeKey(7, 3), ContactTracker::MakeKey(3, 7));
    EXPECT_NE(ContactTracker::MakeKey(1, 2), ContactTracker::MakeKey(2, 3));
    EXPECT_NE(ContactTracker::MakeKey(0xFFFFFFFFu, 1), ContactTracker::MakeKey(1, 0xFFFFFFFEu));
}
