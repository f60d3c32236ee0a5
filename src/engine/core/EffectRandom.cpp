#include "engine/core/EffectRandom.h"

namespace Korvan::Engine {

void EffectRandom::Seed(std::uint64_t seed) { state_ = seed; }

// splitmix64: any state works, zero included, and a seed near another still gives other draws.
std::uint32_t EffectRandom::NextUInt() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float EffectRandom::Range(float lo, float hi) {
    // 24 bits: every value exactly representable, 1 reachable.
    const float unit = static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
    return lo + (hi - lo) * unit;
}

}
