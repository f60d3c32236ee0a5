#pragma once
#include "engine/scene/BehaviourOf.h"
#include "game/bot/AutopilotDriver.h"
#include "game/bot/TrafficSight.h"

namespace Korvan::Engine {
class OnScreenJoystick;
}

namespace Korvan::GameScene {
class Startup;
}

namespace Korvan::GameScene::Bot {

// `--autopilot`: a player's thumb and eyes. Every frame it looks at its own car, the lane lines
// and the traffic around, and sets the on-screen joystick's deflection; the game reads the stick
// as it would a player's. It touches nothing else of the run.
class Autopilot final : public Engine::BehaviourOf<Autopilot> {
public:
    void Update() override;
    static void Fields(auto& field) { field(&Self::driver); }
    void Inspect(Engine::Readout& out) const override;

    AutopilotDriver driver;

private:
    // Finds the run and the stick once they exist; false until then.
    bool Connect();
    bool Look();

    Startup* _startup = nullptr;
    Engine::OnScreenJoystick* _joystick = nullptr;
    TrafficSight _sight;
    glm::vec2 _stick{0.0f};
};

}
