#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Console {

// The console's `gameOver` section: the game-over screen of the running scene.
class GameOverState final {
public:
    // {"visible", "title", "score", "distance", "buttons": {...}}, or null when no run is under way.
    static void Section(nlohmann::ordered_json& section);
};

}
