#pragma once
#include "engine/physics/LayerMask.h"

namespace Korvan::Common::Extensions {

// True when bit (layer mod 32) is already set in mask: setting it would leave the mask unchanged.
constexpr bool Contains(Engine::LayerMask mask, int layer) { return Engine::Contains(mask, layer); }

}
