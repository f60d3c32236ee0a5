#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Spawns the rival of the duel: a copy of its car's template at the rival's spawn point, held by
// its handbrake until the countdown ends, driven by its sensor afterwards. Other game types get none.
class AICarInitSystem final : public IInitSystem {
public:
    static constexpr float _engineVolumeScale = 0.2f;  // the rival's engine sounds at a fifth

    void Init(Systems& systems) override;
};

}
