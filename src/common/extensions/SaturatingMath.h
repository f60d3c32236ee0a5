#pragma once
#include <cstdint>

namespace Korvan::Common::Extensions {

// Money and scores never wrap: sums stop at the type's limit, and a float score becomes an
// unsigned count clamped to 0 ... 4294967295 with the fraction dropped (NaN gives 0).
class SaturatingMath final {
public:
    static std::uint32_t Add(std::uint32_t a, std::uint32_t b);
    static std::int32_t Add(std::int32_t a, std::int32_t b);
    static std::uint32_t ToUInt32(float value);
};

}
