#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// In the one-way and two-way types any collision record ends the run of every unprotected
// driven car, half a second later.
class CollisionCheckSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
