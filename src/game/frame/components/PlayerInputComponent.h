#pragma once
#include <glm/vec2.hpp>

namespace Korvan::GameScene::Components {

// The player's input of the current frame.
struct PlayerInputComponent {
    glm::vec2 move;  // steering (x) and drive (y), each -1..1
    bool horn;
    bool nitro;
};

}
