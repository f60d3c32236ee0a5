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

}

std::string_view NumberFormat::Fixed(float value, int decimals, Buffer& out, std::string_view suffix) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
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

std::string NumberFormat::ToFixed(float value, int decimals, std::string_view suffix) {
    Buffer buffer;
    return std::string(Fixed(value, decimals, buffer, suffix));
}

}
