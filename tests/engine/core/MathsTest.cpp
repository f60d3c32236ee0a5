/*
 * Compares the engine's own maths functions with the C library and glm. Double results are
 * measured in units in the last place through UlpDistance, float results must match exactly, and
 * quaternions may differ by a small amount. Signs of zero, infinities and NaN get checks of their
 * own, since a distance between values does not show them properly.
 */
#include "engine/core/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using Korvan::Engine::Maths;

namespace {

// Distance in representable doubles; NaNs count as equal to each other.
std::uint64_t UlpDistance(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return 0;
    // A NaN on one side only is the largest distance there is, so it fails whatever limit is set.
    if (std::isnan(a) || std::isnan(b)) return UINT64_MAX;
    // Turns a double's bits into an integer that rises with its value, so neighbouring doubles
    // differ by 1 even across zero. Positive values keep their bits; negative ones are mirrored
    // below zero. -0.0 has the bits INT64_MIN and maps to 0, the same as +0.0, so signs of zero
    // need a separate check.
    auto key = [](double v) {
        std::int64_t bits;
        // Copying the bytes is the well-defined way to read a double's bits.
        std::memcpy(&bits, &v, sizeof bits);
        return bits < 0 ? INT64_MIN - bits : bits;
    };
    const std::int64_t ka = key(a), kb = key(b);
    return ka > kb ? static_cast<std::uint64_t>(ka - kb) : static_cast<std::uint64_t>(kb - ka);
}

// One row of the comparison: a function, its reference, the interval sampled and the largest
// distance allowed.
struct Range {
    const char* name;
    double (*ours)(double);
    double (*reference)(double);
    double lo, hi;
    std::uint64_t maxUlps;
};

// Sin and its kind have both float and double forms, so each is wrapped in a function with a
// single signature that fits the pointers in Range.
double OurSin(double x) { return Maths::Sin(x); }
double OurCos(double x) { return Maths::Cos(x); }
double OurAtan(double x) { return Maths::Atan(x); }
double OurAsin(double x) { return Maths::Asin(x); }
double OurAcos(double x) { return Maths::Acos(x); }
double OurExp(double x) { return Maths::Exp(x); }
double OurLog(double x) { return Maths::Log(x); }
double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }
double StdAtan(double x) { return std::atan(x); }
double StdAsin(double x) { return std::asin(x); }
double StdAcos(double x) { return std::acos(x); }
double StdExp(double x) { return std::exp(x); }
double StdLog(double x) { return std::log(x); }

}

// Against the C library over the ranges the game feeds in, and past them: close to the last bit.
TEST(Maths, FunctionsAgreeWithTheLibraryToAFewUnitsInTheLastPlace) {
    // The far ranges test how sine and cosine bring large angles back into one turn, where a crude
    // reduction loses digits. Asin and acos are allowed 4 units, the others 2.
    const Range ranges[] = {
        {"sin", OurSin, StdSin, -10.0, 10.0, 2},
        {"sin far", OurSin, StdSin, 1.0e3, 1.0e5, 2},
        {"cos", OurCos, StdCos, -10.0, 10.0, 2},
        {"cos far", OurCos, StdCos, -1.0e5, -1.0e3, 2},
        {"atan", OurAtan, StdAtan, -50.0, 50.0, 2},
        {"asin", OurAsin, StdAsin, -1.0, 1.0, 4},
        {"acos", OurAcos, StdAcos, -1.0, 1.0, 4},
        {"exp", OurExp, StdExp, -40.0, 40.0, 2},
        {"log", OurLog, StdLog, 1.0e-6, 1.0e6, 2},
    };
    constexpr int kSamples = 20011;
    for (const Range& r : ranges) {
        std::uint64_t worst = 0;
        double worstAt = 0;
        // Both ends are included: for asin the last sample is -1 + 2 * 20011 / 20011, exactly 1.
        for (int i = 0; i <= kSamples; ++i) {
            const double x = r.lo + (r.hi - r.lo) * i / kSamples;
            const std::uint64_t d = UlpDistance(r.ours(x), r.reference(x));
            // Keeps only the worst sample, so a failing range gives one message with the place to
            // look at.
            if (d > worst) worst = d, worstAt = x;
        }
        EXPECT_LE(worst, r.maxUlps) << r.name << " at " << worstAt;
    }
}

TEST(Maths, Atan2CoversEveryQuadrantAndTheSpecialValues) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Every pairing is tried, 225 in all. The extremes make y / x overflow or underflow, as with
    // 1e300 over 1e-310, and the zeros and infinities have results of their own by quadrant.
    const double values[] = {0.0, -0.0, 1e-310, -1e-310, 1e-20, 0.3, -0.7, 1.0, -1.0, 2.5, -1e5, 1e300, -1e300, inf, -inf};
    for (double y : values) {
        for (double x : values) {
            const double ours = Maths::Atan2(y, x);
            const double theirs = std::atan2(y, x);
            EXPECT_LE(UlpDistance(ours, theirs), 2u) << "atan2(" << y << ", " << x << ") = " << ours << ", not " << theirs;
            // UlpDistance takes -0.0 and 0.0 as equal, but atan2(-0.0, 1.0) must be -0.0.
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "atan2(" << y << ", " << x << ")";
        }
    }
    EXPECT_TRUE(std::isnan(Maths::Atan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(Maths::Atan2(1.0, std::nan(""))));
}

TEST(Maths, EdgesGiveTheLibrarysAnswers) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::signbit(Maths::Sin(-0.0)));
    EXPECT_TRUE(std::isnan(Maths::Sin(inf)));
    EXPECT_TRUE(std::isnan(Maths::Cos(-inf)));
    EXPECT_TRUE(std::isnan(Maths::Asin(1.5)));
    // Only just outside the domain, so a clamp to -1 would be caught.
    EXPECT_TRUE(std::isnan(Maths::Acos(-1.0000001)));
    EXPECT_EQ(Maths::Acos(1.0), 0.0);
    EXPECT_EQ(Maths::Exp(0.0), 1.0);
    // The true value is too large for a double, so it becomes infinity; its counterpart below is
    // too small and becomes 0.
    EXPECT_EQ(Maths::Exp(1000.0), inf);
    EXPECT_EQ(Maths::Exp(-1000.0), 0.0);
    EXPECT_EQ(Maths::Log(1.0), 0.0);
    EXPECT_EQ(Maths::Log(0.0), -inf);
    EXPECT_TRUE(std::isnan(Maths::Log(-1.0)));
    // The physics' damping: pow(1 - damping, dt), exactly 1 for no damping.
    EXPECT_EQ(Maths::Pow(1.0, 1.0 / 60.0), 1.0);
    EXPECT_EQ(Maths::Pow(0.0, 2.0), 0.0);
    EXPECT_EQ(Maths::Pow(0.3, 0.0), 1.0);
    EXPECT_LE(UlpDistance(Maths::Pow(0.9, 1.0 / 60.0), std::pow(0.9, 1.0 / 60.0)), 2u);
    EXPECT_LE(UlpDistance(Maths::Pow(2.0, 10.0), 1024.0), 2u);
}

// The float forms are the nearest float to the exact value, where glibc's atan2f is not: this
// pair gives glibc 0x1.2f9cbap-3, 0.7 of a unit off, and the browser's musl the nearest.
TEST(Maths, FloatFormsRoundToTheNearestFloat) {
    // Hexadecimal literals give the floats bit for bit, with no rounding from decimal.
    EXPECT_EQ(Maths::Atan2(-0x1.2e8056p-3f, 0x1.fa6252p-1f), -0x1.2f9cb8p-3f);
    // Covers -24.6 to 24.6 radians in steps of 0.0123, several turns each way. The expected value
    // is the library's double result rounded once to float.
    for (int i = -2000; i <= 2000; ++i) {
        const float x = static_cast<float>(i) * 0.0123f;
        EXPECT_EQ(Maths::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))) << x;
        EXPECT_EQ(Maths::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))) << x;
        EXPECT_EQ(Maths::Atan2(x, 7.0f), static_cast<float>(std::atan2(static_cast<double>(x), 7.0))) << x;
    }
}

TEST(Maths, AngleAxisMatchesGlm) {
    // The axes are unit length, the last one made so, because a rotation quaternion is built from
    // a unit axis.
    const glm::vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, glm::normalize(glm::vec3(1, 2, -3))};
    for (const glm::vec3& axis : axes) {
        for (float angle : {0.0f, 0.3f, -1.2f, 3.14159265f, 10.0f}) {
            const glm::quat ours = Maths::AngleAxis(angle, axis);
            const glm::quat theirs = glm::angleAxis(angle, axis);
            // The limit is under two float steps at 1.0. The sign is compared too, although a
            // quaternion and its negative are the same rotation.
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(ours[c], theirs[c], 2e-7f) << angle;
        }
    }
}
