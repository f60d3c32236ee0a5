#pragma once
#include <cstdint>

namespace Korvan::Engine {

// A generator for presentation alone (particles, debris): seeded from the run's seed, so that a
// run looks the same every time, and apart from the shared generator, so that nothing drawn for
// looks can change what the game does. Never feed game state from it.
class EffectRandom final {
public:
    explicit EffectRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // Float in [lo, hi].
    float Range(float lo, float hi);

private:
    std::uint64_t state_ = 0;
};

}
