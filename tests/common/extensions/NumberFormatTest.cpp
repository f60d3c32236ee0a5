#include "common/extensions/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Korvan::Common::Extensions {
namespace {

TEST(NumberFormat, RoundsExactHalvesAwayFromZeroAndNeverShowsMinusZero) {
    struct Case {
        float value;
        int decimals;
        const char* suffix;
        const char* want;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {12.5f, 0, "", "13"},      // printf would give 12
        {13.5f, 0, "", "14"},
        {-12.5f, 0, "", "-13"},
        {0.5f, 0, "", "1"},
        {12.7f, 0, "", "13"},
        {12.4999f, 0, "", "12"},
        {87.6f, 0, " km/h", "88 km/h"},
        {2.5f, 2, " km", "2.50 km"},
        {0.125f, 2, "", "0.13"},   // an exact half at the second decimal
        {0.375f, 2, "km", "0.38km"},
        {2.675f, 2, "", "2.67"},   // stored just below the half, so not a tie
        {1.005f, 2, "", "1.00"},   // stored just below too
        {0.0f, 0, "", "0"},
        {-0.0f, 2, "", "0.00"},
        {-0.4f, 0, "", "0"},
        {-0.004f, 2, " km", "0.00 km"},
        {-0.5f, 0, "", "-1"},
        {100.0f, 0, "", "100"},
        {16777216.0f, 0, "", "16777216"},
        {1e38f, 0, "", "99999996802856924650656260769173209088"},
        {3.14159f, -3, "", "3"},   // decimals clamp to 0..9
        {nan, 0, "", "NaN"},
        {inf, 2, " km", "Infinity km"},
        {-inf, 0, "", "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " F" << c.decimals);
        EXPECT_EQ(NumberFormat::ToFixed(c.value, c.decimals, c.suffix), c.want);
    }
}

TEST(NumberFormat, WidestValueWithALongSuffixStaysInsideTheBuffer) {
    NumberFormat::Buffer buffer;
    const std::string suffix(200, 'x');
    const std::string_view text = NumberFormat::Fixed(-std::numeric_limits<float>::max(), 9, buffer, suffix);
    EXPECT_EQ(text.size(), buffer.size());
    EXPECT_EQ(text.substr(0, 41), "-340282346638528859811704183484516925440.");
    EXPECT_EQ(text.back(), 'x');
}

}
}
