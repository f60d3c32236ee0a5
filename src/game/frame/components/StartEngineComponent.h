#pragma once

namespace Korvan::GameScene::Components {

// Posted on an entity of its own when the start countdown ends; consumed by the engine start.
struct StartEngineComponent {};

}
