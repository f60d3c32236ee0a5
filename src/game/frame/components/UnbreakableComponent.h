#pragma once

namespace Korvan::GameScene::Components {

// Temporary invulnerability of the player's car after a continue.
struct UnbreakableComponent {
    float time;  // s since the protection began
};

}
