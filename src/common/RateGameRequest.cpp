/*
 * Stores the request as a flag in Prefs; once the already-rated flag is nonzero, a new request has
 * no effect.
 */
#include "common/RateGameRequest.h"

#include "engine/core/Prefs.h"

namespace Korvan::Common {

void RateGameRequest::SetRateGame() { Engine::Prefs::SetInt(RATE_GAME_KEY, 1); }

bool RateGameRequest::ShouldRateGame() {
    return Engine::Prefs::GetInt(ALREADY_RATE_GAME_KEY, 0) == 0 && Engine::Prefs::GetInt(RATE_GAME_KEY, 0) == 1;
}

}
