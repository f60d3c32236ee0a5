/*
 * Checks the generator's integer and float ranges, the repeatability of seeded draws, and the
 * saving and restoring of its state. The generator is reached through static calls and keeps its
 * state between them, so each test seeds it first rather than depend on what ran before.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using Korvan::Engine::Random;

TEST(Random, IntegerRangeExcludesUpperEndAndReachesEveryValue) {
    Random::Seed(7);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        ++seen[v - 3];
    }
    // 5000 draws over five values give about 1000 each, so a floor of 800 allows for chance yet
    // catches a value that is missed or clearly disfavoured.
    for (int count : seen) EXPECT_GT(count, 800);
}

TEST(Random, DegenerateRanges) {
    Random::Seed(1);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // The range holds a single value, the smallest int, so the lower bound must come back.
    EXPECT_EQ(Random::Range(-2147483647 - 1, -2147483647), -2147483647 - 1);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::Seed(3);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 200000 even draws about 20 fall within 1e-4 of each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(Random, SameSeedSameDrawsAndKnownFirstValues) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::NextUInt());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    // Pinned so that a change of generator or seeding (which would change every recorded run)
    // cannot slip in unnoticed.
    EXPECT_EQ(draw(42)[0], 1776835114u);
    EXPECT_EQ(draw(42)[1], 4165204688u);
}

TEST(Random, RestoreRefusesTheAllZeroStateAndPutsTheDrawsBack) {
    Random::Seed(7);
    const Random::State saved = Random::CurrentState();
    const std::uint32_t first = Random::NextUInt();
    EXPECT_FALSE(Random::Restore({0, 0, 0, 0}));
    EXPECT_NE(Random::CurrentState(), (Random::State{0, 0, 0, 0}));
    ASSERT_TRUE(Random::Restore(saved));
    EXPECT_EQ(Random::NextUInt(), first);
    EXPECT_EQ(Random::CurrentState(), [] { Random::Seed(7); Random::NextUInt(); return Random::CurrentState(); }());
}
