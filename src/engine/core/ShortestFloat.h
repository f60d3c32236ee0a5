#pragma once
#include <charconv>
#ifdef __EMSCRIPTEN__
#include <fmt/format.h>
#endif

namespace Korvan::Engine {

// Writes value's shortest decimal form that reads back to the same float into [first, last) and
// returns the end; no terminator. The browser's libc++ has no floating-point to_chars, so it takes
// fmt's shortest form there: the same digits, only a large or tiny value may pick the other of
// plain and exponent notation.
inline char* WriteShortest(char* first, char* last, float value) {
#ifdef __EMSCRIPTEN__
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{}", value).out;
#else
    return std::to_chars(first, last, value).ptr;
#endif
}

}
