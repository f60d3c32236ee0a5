#pragma once

namespace Korvan::GameScene::Components {

// One entity of its own while the nitro button is held.
struct NitroComponent {};

}
