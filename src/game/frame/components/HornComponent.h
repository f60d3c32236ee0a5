#pragma once

namespace Korvan::GameScene::Components {

// One entity of its own while the horn button is held.
struct HornComponent {};

}
