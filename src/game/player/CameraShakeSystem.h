#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Adds the camera's shake after the follow rule has placed it for the frame, on unscaled time so
// that a shake begun as the run ends settles behind the game-over screen.
class CameraShakeSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override;
};

}
