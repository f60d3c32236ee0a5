#pragma once
#include <cstdint>
#include <string>

namespace Korvan::Engine {
class Application;
}

namespace Korvan::Console {

// The 64-bit hash of a run's state, and its parts so that two runs that differ can say where.
// Computed only when asked (the `hash` command, the run summary): it walks the whole state.
class StateDigest final {
public:
    struct Parts {
        std::uint64_t transforms = 0;  // the scene tree: every object's local pose and active flag
        std::uint64_t bodies = 0;      // every physics body's pose and velocities
        std::uint64_t entities = 0;    // the game scene's entities and components (a constant outside a run)
        std::uint64_t records = 0;     // the saved records and the preferences as held in memory
        std::uint64_t random = 0;      // the shared generator's seed and state
    };

    static Parts Of(Engine::Application& app);
    // The parts combined, in the order above.
    static std::uint64_t Combined(const Parts& parts);
    // {"hash":…,"transforms":…,"bodies":…,"entities":…,"records":…,"random":…}, each 16 hex digits.
    static std::string Line(const Parts& parts);
};

}
