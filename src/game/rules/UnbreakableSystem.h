#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Counts down the player's protection after a continue; when it is over, shows the car's body
// and takes the protection away. Scaled time, so a pause does not use it up.
class UnbreakableSystem final : public IRunSystem {
public:
    static constexpr float _duration = 3.0f;  // s of protection

    void Run(Systems& systems) override;
};

}
