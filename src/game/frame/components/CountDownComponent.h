#pragma once

namespace Korvan::GameScene::Components {

// On the player's entity while the start countdown runs.
struct CountDownComponent {};

}
