#pragma once

namespace Korvan::GameScene::Components {

// Marks the player's car entity.
struct PlayerComponent {};

}
