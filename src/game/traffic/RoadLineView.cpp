/*
 * Reads x once on Awake; moving the marker later leaves position unchanged.
 */
#include "game/traffic/RoadLineView.h"

#include "engine/scene/Transform.h"

namespace Korvan::GameScene {

void RoadLineView::Awake() { position = GetTransform().Position().x; }

}
