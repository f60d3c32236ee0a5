#include "common/extensions/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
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

// The digits of the exact binary value, rounded half away from zero: what every value must show,
// whichever way it is written.
std::string Reference(float value, int decimals) {
    std::ostringstream text;
    const double exact = value;
    text << std::fixed << std::setprecision(decimals + 30) << exact;
    std::string digits = text.str();
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const std::size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
    const bool up = digits[point + 1 + decimals] >= '5';
    for (int i = static_cast<int>(kept.size()) - 1; up; --i) {
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            break;
        }
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            ++kept[i];
            break;
        }
    }
    std::string result = kept.substr(0, kept.size() - decimals);
    if (decimals > 0) result += "." + kept.substr(kept.size() - decimals);
    const bool zero = result.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + result : result;
}

TEST(NumberFormat, EveryMagnitudeShowsTheExactValueRounded) {
    std::uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 16; };  // the high bits: an LCG's low ones repeat
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns over the range the screens and beyond show; every other one has few
        // mantissa bits, which makes exact halves (2.5, 0.125 with two decimals) common.
        const float steps = i % 2 == 0 ? 1024.0f : 8.0f;
        const float fraction = static_cast<float>(next() % static_cast<std::uint32_t>(steps)) / steps;
        const float magnitude = std::ldexp(1.0f + fraction, static_cast<int>(next() % 70) - 20);
        const float value = (next() & 1) ? -magnitude : magnitude;
        const int decimals = static_cast<int>(next() % 4);
        ASSERT_EQ(NumberFormat::ToFixed(value, decimals), Reference(value, decimals)) << value << " F" << decimals;
    }
}

// A label skips writing a value whose count of units did not change, so one count must always
// mean one text: neighbours across a rounding edge differ, both signs of a zero count alike.
TEST(NumberFormat, UnitsCountWhatFixedShows) {
    struct Case {
        float a, b;
        int decimals;
    };
    const Case cases[] = {
        {12.49f, 12.5f, 0}, {12.5f, 13.4f, 0}, {-0.2f, 0.3f, 0}, {-0.5f, -0.49f, 0},
        {0.125f, 0.12499999f, 2}, {2.504f, 2.5f, 2}, {-0.001f, 0.004f, 2}, {99.995f, 100.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " F" << c.decimals);
        const auto a = NumberFormat::Units(c.a, c.decimals), b = NumberFormat::Units(c.b, c.decimals);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a == *b, NumberFormat::ToFixed(c.a, c.decimals) == NumberFormat::ToFixed(c.b, c.decimals));
    }
    // No count where the text is no plain number of a few digits.
    for (float v : {NAN, INFINITY, -INFINITY, 1e20f}) EXPECT_FALSE(NumberFormat::Units(v, 0)) << v;
}

}
}
