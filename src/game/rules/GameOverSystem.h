#pragma once
#include "game/frame/Ecs.h"
#include "game/frame/GameType.h"

#include <cstdint>

namespace Korvan::GameScene::Systems {

// Turns the end of a run into the game-over screen: waits out the delay the ending rule chose,
// then shows the result, keeps the high score of the game type and pays the score, fraction
// dropped, into the currency.
class GameOverSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;

    static void UpdateHighScore(float score, GameType type);
    static void AddScore(float score);
};

}
