/*
 * Folds values into one running 64-bit number, byte by byte, so that whole states can be compared
 * by a single digest. Each Add ends in AddByte, and the order of the calls is part of the result.
 */
#include "engine/core/StateHash.h"

#include <cstring>

namespace Korvan::Engine {

void StateHash::AddByte(std::uint8_t byte) {
    value_ ^= byte;
    value_ *= 0x100000001B3ull;
}

void StateHash::Add(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
}

// The bits through memcpy, not bit_cast: the browser build's library lacks it.
void StateHash::Add(float value) {
    // Equal numbers with different bits, such as 0.0 and -0.0, count as different.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
}

void StateHash::Add(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
}

void StateHash::Add(std::string_view text) {
    Add(static_cast<std::uint64_t>(text.size()));
    for (char c : text) AddByte(static_cast<std::uint8_t>(c));
}

void StateHash::Add(glm::vec2 v) {
    Add(v.x);
    Add(v.y);
}

void StateHash::Add(glm::vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
}

void StateHash::Add(glm::quat q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
}

std::string StateHash::Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the right, so leading zeros stay: 255 gives 00000000000000ff.
    for (int i = 15; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
    return out;
}

}
