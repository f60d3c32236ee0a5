#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Hands the heads-up display the world and the horn and nitro pools, so that its buttons can post
// their markers.
class GameplayMenuInitSystem final : public IInitSystem {
public:
    void Init(Systems& systems) override;
};

}
