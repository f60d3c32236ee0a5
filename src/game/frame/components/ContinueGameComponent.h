#pragma once

namespace Korvan::GameScene::Components {

// One entity of its own when a continue is granted; cleared at the end of the update pass that
// saw it.
struct ContinueGameComponent {};

}
