#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::Engine {
class CarController;
}

namespace Korvan::GameScene::Systems {

// Once a run is decided, takes the drive from the car that lost it and brakes it to a stop in
// its lane, so that the frozen camera still shows it: the bomb attack's exploded car, the duel's
// loser. Runs every physics step after the cars' own drivers, whose inputs it overrides.
class RunEndBrakeSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;

    static void Halt(Engine::CarController& carController);
};

}
