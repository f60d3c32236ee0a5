#include "engine/app/ConsoleArgs.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Korvan::Engine {

const std::string& ConsoleArgs::Text(std::size_t i) const {
    if (i >= words_.size()) throw ConsoleError(fmt::format("missing argument {}", i + 1));
    return words_[i];
}

double ConsoleArgs::Number(std::size_t i) const {
    const std::string& word = Text(i);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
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
