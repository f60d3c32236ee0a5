#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Korvan::Common::Extensions {

// Fixed-point numbers as the screens show them ("F0", "F2"): an exact half rounds away from
// zero (12.5 gives "13", 0.125 with two decimals "0.13"), unlike printf's half-to-even, and a
// value that rounds to zero shows "0", never "-0". NaN shows "NaN", infinities "Infinity" and
// "-Infinity". The buffer forms write into caller storage, so a label updated every frame does
// not allocate.
class NumberFormat final {
public:
    static constexpr int kMaxDecimals = 9;
    // Room for the widest float (39 integer digits), a sign, the point, 9 decimals and a suffix of
    // up to 40 characters; a longer suffix is cut.
    using Buffer = std::array<char, 96>;

    // value with decimals digits after the point (clamped to 0..kMaxDecimals), then suffix
    // ("{0:F2} km" is Fixed(value, 2, " km")). The view points into out.
    static std::string_view Fixed(float value, int decimals, Buffer& out, std::string_view suffix = {});
    static std::string ToFixed(float value, int decimals, std::string_view suffix = {});
    // What Fixed shows, as a count of units of its last digit (12.5 with no decimals is 13),
    // where that is cheap to know: a finite value of at most 15 digits. Two values of one count
    // show the same text, so a label can skip writing one that did not change.
    static std::optional<long long> Units(float value, int decimals);
};

}
