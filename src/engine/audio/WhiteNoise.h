#pragma once
#include <cstdint>

namespace Korvan::Engine {

// A tiny generator of its own for sound: the audio thread must never draw from the shared Random,
// or what the game does would depend on when the device asks for samples.
class WhiteNoise final {
public:
    explicit WhiteNoise(std::uint32_t seed = 0x6D2B79F5u) : state_(seed ? seed : 1u) {}
    // -1..1
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

}
