#pragma once

namespace Korvan::Common {

// Makes the rate prompt due: the garage, the showroom and the pause menu ask for it, and the prompt
// (a rewards panel the game scene cannot see) opens at the next start of the main menu.
struct RateGameRequest {
    static constexpr const char* RATE_GAME_KEY = "should_rate_game";
    static constexpr const char* ALREADY_RATE_GAME_KEY = "already_rate_game";

    static void SetRateGame();
    // Due and not yet answered.
    static bool ShouldRateGame();
};

}
