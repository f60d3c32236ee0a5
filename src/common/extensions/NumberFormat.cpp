#include "common/extensions/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Korvan::Common::Extensions {

namespace {

// True when value * 10^decimals lies exactly halfway between two integers. Written as an odd
// integer m times 2^e, the scaled value is m * 5^d * 2^(d + e), whose fraction is one half
// exactly when d + e = -1.
bool IsExactHalf(double value, int decimals) {
    if (value == 0.0) return false;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= mantissa < 1
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++exponent;
    }
    return decimals + exponent == -1;
}

std::string_view Write(NumberFormat::Buffer& out, std::size_t used, std::string_view suffix) {
    const std::size_t room = out.size() - used;
    const std::size_t take = std::min(room, suffix.size());
    std::copy_n(suffix.data(), take, out.data() + used);
    return {out.data(), used + take};
}

// Most numbers on screen are small: a float times 10^decimals is exact in a double (24 bits of
// mantissa times at most 5^9 and a power of two), so rounding that product half away from zero
// and writing the integer gives the same digits as the general path, for a fraction of its cost.
std::optional<long long> SmallUnits(float value, int decimals) {
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scaled = static_cast<double>(value) * kScale[decimals];
    if (!(std::fabs(scaled) < 1e15)) return std::nullopt;
    // Half away from zero, as std::round, without its call: below 2^52 the whole part and the
    // fraction split exactly.
    auto rounded = static_cast<long long>(scaled);
    const double fraction = scaled - static_cast<double>(rounded);
    if (fraction >= 0.5) {
        ++rounded;
    } else if (fraction <= -0.5) {
        --rounded;
    }
    return rounded;
}

bool WriteSmall(float value, int decimals, NumberFormat::Buffer& out, std::size_t& used) {
    const std::optional<long long> units = SmallUnits(value, decimals);
    if (!units) return false;
    const long long rounded = *units;
    unsigned long long magnitude = rounded < 0 ? static_cast<unsigned long long>(-rounded)
                                               : static_cast<unsigned long long>(rounded);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count <= decimals) digits[count++] = '0';  // at least one digit before the point
    used = 0;
    if (rounded < 0) out[used++] = '-';  // a value that rounds to zero has no sign
    for (int i = count - 1; i >= 0; --i) {
        out[used++] = digits[i];
        if (i == decimals && decimals > 0) out[used++] = '.';
    }
    return true;
}

}

std::string_view NumberFormat::Fixed(float value, int decimals, Buffer& out, std::string_view suffix) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (std::size_t used = 0; std::isfinite(value) && WriteSmall(value, decimals, out, used)) {
        return Write(out, used, suffix);
    }
    if (std::isnan(value)) return Write(out, fmt::format_to_n(out.data(), out.size(), "NaN").size, suffix);
    if (std::isinf(value)) {
        const char* text = value > 0 ? "Infinity" : "-Infinity";
        return Write(out, fmt::format_to_n(out.data(), out.size(), "{}", text).size, suffix);
    }
    double exact = value;
    // fmt rounds the exact binary value correctly but sends a tie to even; one step away from
    // zero turns a tie into a value just past it and moves no other digit.
    if (IsExactHalf(exact, decimals)) exact = std::nextafter(exact, exact > 0 ? INFINITY : -INFINITY);
    std::size_t used = fmt::format_to_n(out.data(), out.size(), "{:.{}f}", exact, decimals).size;
    used = std::min(used, out.size());
    if (out[0] == '-' && std::all_of(out.data() + 1, out.data() + used, [](char c) { return c == '0' || c == '.'; })) {
        std::copy(out.data() + 1, out.data() + used, out.data());
        --used;
    }
    return Write(out, used, suffix);
}

std::optional<long long> NumberFormat::Units(float value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    return std::isfinite(value) ? SmallUnits(value, decimals) : std::nullopt;
}

std::string NumberFormat::ToFixed(float value, int decimals, std::string_view suffix) {
    Buffer buffer;
    return std::string(Fixed(value, decimals, buffer, suffix));
}

}
