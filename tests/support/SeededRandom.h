#pragma once
#include "engine/core/Random.h"

#include <cstdint>

namespace Korvan::Testing {

// While it lives the shared generator starts from one fixed seed, so that a test that runs the
// traffic draws the same whichever tests ran before it in the process; the state it found comes
// back afterwards.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1)
        : seed_(Engine::Random::CurrentSeed()), state_(Engine::Random::CurrentState()) {
        Engine::Random::Seed(seed);
    }
    ~SeededRandom() {
        Engine::Random::Seed(seed_);
        Engine::Random::Restore(state_);
    }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    std::uint64_t seed_;
    Engine::Random::State state_;
};

}
