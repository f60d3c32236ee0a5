#pragma once
#include <array>
#include <cstdint>

namespace Korvan::Engine {

// The one shared generator (xoshiro128**). The mapping to ranges is our own, so a seed gives the
// same draws with any standard library.
class Random final {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed() { return seed_; }
    // Integer in [lo, hi): hi excluded; hi <= lo gives lo.
    static int Range(int lo, int hi);
    // Float in [lo, hi]: both ends included.
    static float Range(float lo, float hi);
    static std::uint32_t NextUInt();

    // The generator's whole state, for the state hash and for putting a run back where it was.
    using State = std::array<std::uint32_t, 4>;
    static State CurrentState() { return {s_[0], s_[1], s_[2], s_[3]}; }
    // An all-zero state would never leave zero: it is refused (false) and nothing changes.
    static bool Restore(const State& state);
    // The seed and the state, hashed.
    static std::uint64_t Digest();

private:
    static inline std::uint64_t seed_ = 0;
    static inline std::uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};
};

}
