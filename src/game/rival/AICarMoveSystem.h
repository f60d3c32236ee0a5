#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::Engine {
class CarController;
class Transform;
}

namespace Korvan::GameScene {
struct AIInput;
}

namespace Korvan::GameScene::Systems {

// Drives the rival in the duel: its sensor's input goes to its controller every physics step, and
// while it is far behind the camera its respawn point is kept close behind the camera.
class AICarMoveSystem final : public IRunSystem {
public:
    static constexpr float _lostDistance = 60.0f;    // m behind the camera beyond which the rival is lost
    static constexpr float _respawnBehind = 30.0f;   // m behind the camera for a lost rival's reference

    void Run(Systems& systems) override;

    // Hands the input to an externally driven controller; nothing during a gear change or gas cut.
    static void FeedCarController(Engine::CarController& carController, const AIInput& input);
    // The rival's respawn reference z, or 0 for none (the respawn then uses the car's own z).
    static float GetRespawnPosition(const Engine::Transform& carTransform, const Engine::Transform& cameraTransform);
};

}
