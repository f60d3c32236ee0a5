/*
 * Checks that float scores and integer sums stop at the ends of their type instead of wrapping
 * round.
 */
#include "common/extensions/SaturatingMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvan::Common::Extensions {
namespace {

TEST(SaturatingMath, FloatScoresBecomeClampedUnsignedCounts) {
    struct Case {
        float score;
        std::uint32_t want;
    };
    // Fractions are cut off, and negative values and NaN become 0; the float after 4294967040 is
    // already 2^32, one past the limit.
    const Case cases[] = {
        {12.9f, 12u},
        {0.0f, 0u},
        {-0.0f, 0u},
        {-5.5f, 0u},
        {std::numeric_limits<float>::quiet_NaN(), 0u},
        {-std::numeric_limits<float>::infinity(), 0u},
        {std::numeric_limits<float>::infinity(), 4294967295u},
        {4294967040.0f, 4294967040u},  // the largest float below 2^32
        {4294967296.0f, 4294967295u},
        {1e30f, 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(SaturatingMath::ToUInt32(c.score), c.want);
    }
}

TEST(SaturatingMath, SumsStopAtTheLimits) {
    EXPECT_EQ(SaturatingMath::Add(4294967295u, 1u), 4294967295u);
    // 4000000000 + 294967295 lands exactly on the limit; one more would wrap to 0.
    EXPECT_EQ(SaturatingMath::Add(4000000000u, 294967295u), 4294967295u);
    EXPECT_EQ(SaturatingMath::Add(4000000000u, 294967296u), 4294967295u);
    EXPECT_EQ(SaturatingMath::Add(1000u, 500u), 1500u);
    EXPECT_EQ(SaturatingMath::Add(std::int32_t{2147483647}, std::int32_t{1}), 2147483647);
    // The lowest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int32.
    EXPECT_EQ(SaturatingMath::Add(std::int32_t{-2147483647 - 1}, std::int32_t{-1}), -2147483647 - 1);
    EXPECT_EQ(SaturatingMath::Add(std::int32_t{3}, std::int32_t{-1}), 2);
}

}
}
