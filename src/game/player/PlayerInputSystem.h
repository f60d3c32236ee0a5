#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Gathers the player's input of this frame: the joystick (or the input axes when it is at rest)
// and the horn and nitro markers; once the run is over the player gets no input at all.
class PlayerInputSystem final : public IRunSystem {
public:
    // Below this squared length the joystick counts as at rest.
    static constexpr float kRestSquared = 1e-10f;

    void Run(Systems& systems) override;
};

}
