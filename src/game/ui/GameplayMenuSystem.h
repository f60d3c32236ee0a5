#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Pushes the player's running values into the heads-up display every frame: score, distance and
// speed always, the time left in the time attack and the duel, the bomb gauge in the bomb attack.
class GameplayMenuSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
