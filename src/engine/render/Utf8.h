#pragma once
#include <cstddef>
#include <string_view>

namespace Korvan::Engine {

// The code point that starts at text[i], moving i past it. A broken sequence gives U+FFFD and
// moves one byte, so bad text shows a box instead of stopping the drawing.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}
