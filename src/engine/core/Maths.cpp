/*
 * Computes the elementary functions in double from fixed polynomials. Sin, Cos, Atan, Exp and Log
 * bring the argument into a small interval, evaluate a polynomial there and undo the reduction.
 * The rest build on them: Atan2 on Atan, Asin and Acos on Atan2, Pow on Exp and Log, AngleAxis on
 * Sin and Cos. The grouping of the arithmetic is part of the result, so neither simplify the
 * expressions nor let the compiler reorder them.
 */
#include "engine/core/Maths.h"

#include <cmath>
#include <limits>

namespace Korvan::Engine {

// The polynomials are the classic Sun (fdlibm) minimax ones; floor, ldexp, frexp, fmod and sqrt
// are exact or correctly rounded everywhere, so they may come from the C library.
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// pi/2 in three parts: the first two have 33 bits, so k times them is exact for |k| < 2^20.
constexpr double kPio2Part1 = 1.57079632673412561417e+00;
constexpr double kPio2Part2 = 6.07710050630396597660e-11;
constexpr double kPio2Part3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// At this limit k is about 636620, still below 2^20 = 1048576, so the products in Reduce stay
// exact.
constexpr double kReducedLimit = 1.0e6;  // |x| beyond this is first brought into one turn

constexpr double kPi = 3.14159265358979311600e+00;
// What rounding pi to a double leaves off; kPio2Low is the same for pi/2.
constexpr double kPiLow = 1.22464679914735317720e-16;
constexpr double kPio2 = 1.57079632679489655800e+00;
constexpr double kPio2Low = 6.12323399573676603587e-17;
constexpr double kTwoPi = 6.28318530717958623200e+00;

// sin and cos on [-pi/4, pi/4].
double SinKernel(double x) {
    constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                     s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                     s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    // x is added last, so the small correction costs it only one rounding.
    return x + z * x * (s1 + z * r);
}

double CosKernel(double x) {
    constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                     c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                     c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    // (1.0 - w) - half is the rounding error made in w, not zero; adding it back keeps the last
    // bits.
    return w + (((1.0 - w) - half) + z * r);
}

// x = reduced + quadrant * pi/2, reduced in about [-pi/4, pi/4].
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) > kReducedLimit) x = std::fmod(x, kTwoPi);
    // The nearest whole number of quarter turns. For x = 3, 1.91 + 0.5 floors to k = 2, r is 3 -
    // pi = -0.1416, and Sin returns -SinKernel(r) = 0.1411.
    const double k = std::floor(x * kTwoOverPi + 0.5);
    // The mask counts negative turns correctly as well: k = -1 gives quadrant 3.
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    // The largest part goes first, so most of x cancels before the smaller parts correct what is
    // left.
    return ((x - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Part3;
}

}

double Maths::Sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0.0) return x;  // keeps the sign of -0
    if (std::fabs(x) < 7.85398163397448278999e-01) return SinKernel(x);
    int quadrant;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double Maths::Cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 7.85398163397448278999e-01) return CosKernel(x);
    int quadrant;
    const double r = Reduce(x, quadrant);
    // cos(r + quadrant * pi/2), written with the kernel that fits each quarter turn.
    switch (quadrant) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

double Maths::Atan(double x) {
    // atan of 0.5, 1, 1.5 and infinity, high and low parts.
    constexpr double high[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                               1.57079632679489655800e+00};
    constexpr double low[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17, 1.39033110312309984516e-17,
                              6.12323399573676603587e-17};
    constexpr double t[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                            -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                            6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                            -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (std::isnan(x)) return x;
    double a = std::fabs(x);
    // From here on 1/a is too small to change pi/2; infinity is caught here too.
    if (a >= 7.37869762948382064640e+19) return std::copysign(high[3] + low[3], x);  // 2^66
    int id;
    if (a < 0.4375) {
        // The next term, x^3/3, is below the rounding of x. Returning x also keeps -0.
        if (a < 7.45058059692382812500e-09) return x;  // 2^-27
        id = -1;
    } else if (a < 1.1875) {
        if (a < 0.6875) {
            id = 0;
            // Uses atan(a) = atan(c) + atan((a - c) / (1 + c * a)) with c = 0.5, top and bottom
            // doubled; the branches below take c = 1, 1.5 and infinity. For a = 2, c is 1.5, a
            // becomes 0.5 / 4 = 0.125, and 0.9828 + 0.1244 gives 1.1071.
            a = (2.0 * a - 1.0) / (2.0 + a);
        } else {
            id = 1;
            a = (a - 1.0) / (a + 1.0);
        }
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = -1.0 / a;
    }
    const double z = a * a;
    const double w = z * z;
    const double s1 = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
    const double s2 = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
    if (id < 0) return x - x * (s1 + s2);
    // The low part goes in with the small terms, before the large high part would swallow it.
    return std::copysign(high[id] - ((a * (s1 + s2) - low[id]) - a), x);
}

double Maths::Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool xNegative = std::signbit(x);
    // The sign of a zero counts: y = -0 gives -0 for a positive x and -pi for a negative one or
    // -0.
    if (y == 0.0) return xNegative ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kPio2, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(xNegative ? 3.0 * kPi / 4.0 : kPi / 4.0, y);
        return xNegative ? std::copysign(kPi, y) : std::copysign(0.0, y);
    }
    if (std::isinf(y)) return std::copysign(kPio2, y);
    // Works on magnitudes, then mirrors for a negative x and gives the result the sign of y. For y
    // = 1, x = -1 the ratio 1 gives pi/4, mirrored to 3pi/4.
    const double ratio = std::fabs(y / x);
    double z;
    // The division can overflow for finite arguments, which means a right angle.
    if (std::isinf(ratio)) {
        z = kPio2 + kPio2Low;
    } else if (xNegative && ratio < 1e-300) {
        z = 0.0;  // |y/x| is nothing beside pi
    } else {
        z = Atan(ratio);
    }
    if (xNegative) z = kPi - (z - kPiLow);
    return std::copysign(z, y);
}

// The angle of a right triangle with hypotenuse 1. (1 - x)(1 + x) keeps digits that 1 - x * x
// loses near 1 and -1. Beyond that range the root is NaN, and so is the result.
double Maths::Asin(double x) { return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x))); }

double Maths::Acos(double x) { return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x); }

double Maths::Exp(double x) {
    constexpr double ln2High = 6.93147180369123816490e-01, ln2Low = 1.90821492927058770002e-10;
    constexpr double inverseLn2 = 1.44269504088896338700e+00;
    constexpr double p1 = 1.66666666666666019037e-01, p2 = -2.77777777770155933842e-03,
                     p3 = 6.61375632143793436117e-05, p4 = -1.65339022054652515390e-06,
                     p5 = 4.13813679705723846039e-08;
    if (std::isnan(x)) return x;
    if (x > 7.09782712893383973096e+02) return kInfinity;
    if (x < -7.45133219101941108420e+02) return 0.0;
    // Splits x into k * ln2 + r with |r| up to about 0.347. For x = 1, k is 1, r is 0.3069, and
    // e^r = 1.3591 doubled gives 2.7183.
    const double k = std::floor(x * inverseLn2 + 0.5);
    // ln2High ends in zero bits, so k times it is exact; the remainder is taken off separately.
    const double high = x - k * ln2High;
    const double lowPart = k * ln2Low;
    const double r = high - lowPart;
    const double z = r * r;
    const double c = r - z * (p1 + z * (p2 + z * (p3 + z * (p4 + z * p5))));
    const double y = 1.0 - ((lowPart - (r * c) / (2.0 - c)) - high);
    // k can reach 1024, where 2^k alone does not fit a double but the scaled result does.
    return std::ldexp(y, static_cast<int>(k));
}

double Maths::Log(double x) {
    constexpr double ln2High = 6.93147180369123816490e-01, ln2Low = 1.90821492927058770002e-10;
    constexpr double lg1 = 6.666666666666735130e-01, lg2 = 3.999999999940941908e-01, lg3 = 2.857142874366239149e-01,
                     lg4 = 2.222219843214978396e-01, lg5 = 1.818357216161805012e-01, lg6 = 1.531383769920937332e-01,
                     lg7 = 1.479819860511658591e-01;
    if (std::isnan(x) || x < 0.0) return kNaN;
    if (x == 0.0) return -kInfinity;
    if (std::isinf(x)) return x;
    int exponent;
    double m = std::frexp(x, &exponent);  // x = m * 2^exponent, m in [0.5, 1)
    // Moves m into about [0.707, 1.414), so f is small on either side of 1. For x = 8, 0.5 * 2^4
    // becomes 1 * 2^3, f is 0 and the result is 3 * ln2 = 2.0794.
    if (m < 7.07106781186547524401e-01) {
        m *= 2.0;
        --exponent;
    }
    const double f = m - 1.0;
    const double k = exponent;
    // log(1 + f) equals log((1 + s) / (1 - s)), whose series has only odd powers of s and so
    // converges quickly.
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (lg2 + w * (lg4 + w * lg6));
    const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
    const double half = 0.5 * f * f;
    return k * ln2High - ((half - (s * (half + t1 + t2) + k * ln2Low)) - f);
}

// The exponent is tested first, so Pow(0, 0) is 1. A negative base gives NaN through Log even for
// a whole exponent, and a zero base with a negative exponent gives infinity.
double Maths::Pow(double base, double exponent) {
    if (exponent == 0.0) return 1.0;
    if (base == 0.0 && exponent > 0.0) return 0.0;
    // Without this an infinite exponent would give 0 * infinity, which is NaN.
    if (base == 1.0) return 1.0;
    return Exp(exponent * Log(base));
}

// axis must have length 1, or the quaternion is not a unit one. A quaternion turns by twice the
// angle it holds, hence the half: pi/2 about Y gives w = y = 0.7071.
glm::quat Maths::AngleAxis(float radians, glm::vec3 axis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return glm::quat(Cos(half), axis * s);
}

}
