/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit draws and maps them to integer and float
 * ranges. The state is static and shared, so each draw depends on how many were taken before it,
 * by whatever caller. Both Range() forms get their bits from NextUInt().
 */
#include "engine/core/Random.h"

#include "engine/core/StateHash.h"

namespace Korvan::Engine {

namespace {
// k must lie in 1..31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t state = seed;
    const std::uint64_t a = SplitMix(state);
    const std::uint64_t b = SplitMix(state);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    // Saved before s_[1] changes. The order of the xors matters too: the third and fourth use
    // words the first two have just updated.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// seed_ keeps its value, so Digest() matches only if the seed is the same as well.
bool Random::Restore(const State& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    for (std::size_t i = 0; i < state.size(); ++i) s_[i] = state[i];
    return true;
}

std::uint64_t Random::Digest() {
    StateHash hash;
    hash.Add(seed_);
    for (std::uint32_t word : s_) hash.Add(word);
    return hash.Value();
}

int Random::Range(int lo, int hi) {
    // An empty range takes no draw, so the stream does not advance.
    if (hi <= lo) return lo;
    // Subtracted in 64 bits, because hi - lo may not fit an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For a span of 6 it is 4, so a low word of 0 to 3 is drawn again;
        // one call may therefore use several draws.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high word lies in 0..span-1: a draw of 0xC0000000 with span 6 gives lo + 4.
    return static_cast<int>(lo + static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float lo, float hi) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float unit = static_cast<float>(NextUInt() >> 8) / 16777215.0f;
    return lo + (hi - lo) * unit;
}

}
