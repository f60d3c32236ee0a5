/*
 * Turns a size such as "1280x720" into two ints, written only once both halves have passed.
 */
#include "engine/app/WindowOptions.h"

#include <charconv>

namespace Korvan::Engine {

bool WindowOptions::ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const std::string_view left = text.substr(0, x), right = text.substr(x + 1);
    const auto a = std::from_chars(left.data(), left.data() + left.size(), w);
    const auto b = std::from_chars(right.data(), right.data() + right.size(), h);
    // Each number must end exactly where its half does, so "640x480px" fails although from_chars
    // reads the 480; one too big for an int fails through ec.
    if (left.empty() || right.empty() || a.ec != std::errc{} || b.ec != std::errc{} || a.ptr != left.data() + left.size() ||
        b.ptr != right.data() + right.size()) {
        return false;
    }
    if (w < kMinSize || h < kMinSize || w > kMaxSize || h > kMaxSize) return false;
    width = w;
    height = h;
    return true;
}

}
