#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// A 64-bit FNV-1a digest of values fed in a fixed order. Numbers go in by their bits, least
// significant byte first, so the digest is the same on every machine and in every build that
// computes the same values; nothing goes in by address.
class StateHash final {
public:
    void Add(std::uint64_t value);
    void Add(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
    void Add(std::uint32_t value) { Add(static_cast<std::uint64_t>(value)); }
    void Add(int value) { Add(static_cast<std::int64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    void Add(float value);
    void Add(double value);
    // The length first, so that "ab","c" and "a","bc" differ.
    void Add(std::string_view text);
    void Add(const char* text) { Add(std::string_view(text)); }
    void Add(glm::vec2 v);
    void Add(glm::vec3 v);
    void Add(glm::quat q);

    std::uint64_t Value() const { return value_; }
    // Sixteen lower-case hex digits.
    static std::string Hex(std::uint64_t value);

private:
    void AddByte(std::uint8_t byte);

    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

}
