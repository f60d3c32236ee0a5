#pragma once

namespace Korvan::GameScene::Components {

// One entity of its own per contact of a driven car with a watched body; cleared at the end of
// the update pass that saw it.
struct CollisionComponent {};

}
