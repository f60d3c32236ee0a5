#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// A console command failed: the message goes into the script's error line.
class ConsoleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of one console line after the command name, with checked conversions.
class ConsoleArgs {
public:
    explicit ConsoleArgs(std::vector<std::string> words) : words_(std::move(words)) {}

    std::size_t Count() const { return words_.size(); }
    const std::string& Text(std::size_t i) const;
    double Number(std::size_t i) const;           // any finite number
    long long Integer(std::size_t i) const;       // a whole number
    bool Has(std::size_t i) const { return i < words_.size(); }
    // Throws unless the count lies in [min, max].
    void Expect(std::size_t min, std::size_t max, std::string_view usage) const;

private:
    std::vector<std::string> words_;
};

}
