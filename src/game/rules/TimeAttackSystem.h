#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// The time attack's clock: runs down the player's time once the countdown is over and ends the
// run when it reaches zero. Collisions cost nothing in this type.
class TimeAttackSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
