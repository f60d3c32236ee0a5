/*
 * Adds integers and converts floats so that a result outside the target type lands on the nearest
 * limit.
 */
#include "common/extensions/SaturatingMath.h"

#include <cmath>
#include <limits>

namespace Korvan::Common::Extensions {

std::uint32_t SaturatingMath::Add(std::uint32_t a, std::uint32_t b) {
    // Unsigned addition wraps modulo 2^32, so a wrapped sum is smaller than a: 4294967295 + 2
    // gives 1 and is replaced by the maximum.
    const std::uint32_t sum = a + b;
    return sum < a ? std::numeric_limits<std::uint32_t>::max() : sum;
}

std::int32_t SaturatingMath::Add(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::uint32_t SaturatingMath::ToUInt32(float value) {
    // Tested before the cast, because converting NaN or an out-of-range float to an integer is
    // undefined.
    if (std::isnan(value) || value <= 0.0f) return 0;
    // 2^32 is the first float above the limit; every float below it converts exactly.
    if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}
