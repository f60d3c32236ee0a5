#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// At the engine-start marker (the end of the start countdown) releases every driven car: inputs
// cleared, repaired and given control.
class StartEngineSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
