#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Keeps the player's high beams in step with the horn input: on while it is held, off otherwise.
class PlayerHornSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
