#pragma once
#include <glm/vec2.hpp>

namespace Korvan::GameScene::Components {

// The on-screen joystick's deflection, on the player's entity.
struct JoystickComponent {
    glm::vec2 input;  // x steers (-1 left .. 1 right), y drives (1 forward .. -1 back)
};

}
