#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Carries out a granted continue: the run is no longer over, the car goes back on the road,
// game time and the heads-up display come back, and the car is protected for a while. Score,
// distance and time go on from where they stood.
class ContinueGameSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
