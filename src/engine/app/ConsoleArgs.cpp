#include "engine/app/ConsoleArgs.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace Korvan::Engine {

const std::string& ConsoleArgs::Text(std::size_t i) const {
    if (i >= words_.size()) throw ConsoleError(fmt::format("missing argument {}", i + 1));
    return words_[i];
}

double ConsoleArgs::Number(std::size_t i) const {
    const std::string& word = Text(i);
    double value = 0.0;
#ifdef __EMSCRIPTEN__
    // The browser's libc++ has no floating-point from_chars: strtod, held to the words from_chars
    // takes (no sign, space or hexadecimal in front, nothing out of range).
    const bool plain = !word.empty() && (word[0] == '-' || word[0] == '.' || std::isdigit(static_cast<unsigned char>(word[0]))) &&
                       word.find_first_of("xX") == std::string::npos;
    errno = 0;
    char* stop = nullptr;
    if (plain) value = std::strtod(word.c_str(), &stop);
    const bool ok = plain && errno == 0 && stop == word.c_str() + word.size();
    if (!ok || !std::isfinite(value)) {
#else
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
#endif
        throw ConsoleError(fmt::format("'{}' is not a number", word));
    }
    return value;
}

long long ConsoleArgs::Integer(std::size_t i) const {
    const std::string& word = Text(i);
    long long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw ConsoleError(fmt::format("'{}' is not a whole number", word));
    }
    return value;
}

void ConsoleArgs::Expect(std::size_t min, std::size_t max, std::string_view usage) const {
    if (words_.size() < min || words_.size() > max) throw ConsoleError(fmt::format("usage: {}", usage));
}

}
