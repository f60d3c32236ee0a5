#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::Common::Stores::Impls {
struct Car;
}

namespace Korvan::GameScene::Systems {

// The player's spawn: makes the player's entity, places a copy of the selected car at the spawn
// point with its upgrade factors, holds it on its handbrake with the engine running until the
// start countdown ends, and wires the countdown and the joystick to the new entity.
class PlayerInitSystem final : public IInitSystem {
public:
    void Init(Systems& systems) override;

    // The record of carId among the player's cars; the first car, with an error line, when no car
    // has that id; nullptr when there are no cars at all.
    static Common::Stores::Impls::Car* FindCar(int carId);
};

}
