#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// The duel's clock: when the player's time runs out, whoever is further along +z wins. A tie
// goes to the rival.
class MultiplayerSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
