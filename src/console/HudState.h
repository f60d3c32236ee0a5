#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Console {

// The console's `hud` and `pause` sections: what the heads-up display and the pause menu show.
class HudState final {
public:
    // {"visible", "score", "distance", "speed", "timeLeftVisible", "timeLeft", "bombVisible", "bomb",
    //  "horn", "nitro", "fps"}, or null when no run is under way.
    static void HudSection(nlohmann::ordered_json& section);
    // {"visible", "buttons": {"settings", "continue", "restart", "mainMenu"}}, or null.
    static void PauseSection(nlohmann::ordered_json& section);
};

}
