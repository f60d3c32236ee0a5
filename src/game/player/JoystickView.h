#pragma once
#include "engine/ecs/Pool.h"
#include "engine/scene/BehaviourOf.h"
#include "game/frame/components/JoystickComponent.h"

namespace Korvan::Engine {
class OnScreenJoystick;
}

namespace Korvan::GameScene {

// On the joystick widget's object: copies the widget's deflection into the player's
// JoystickComponent every frame. The player spawn sets the pool and the entity.
class JoystickView final : public Engine::BehaviourOf<JoystickView> {
public:
    void Start() override;
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::joystickPool);
        field(&Self::playerEntity, "playerEntity");
        field(&Self::_joystick);
    }
    void Inspect(Engine::Readout& out) const override;

    Engine::OnScreenJoystick* Joystick() const { return _joystick; }

    Engine::Pool<Components::JoystickComponent>* joystickPool = nullptr;
    int playerEntity = 0;

private:
    Engine::OnScreenJoystick* _joystick = nullptr;  // found on this object when the view starts
};

}
