/*
 * Reports whether each of the bomb's objects has its own active flag set; an unassigned object
 * reads as false.
 */
#include "game/rules/CarBombView.h"

#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"

namespace Korvan::GameScene {

void CarBombView::Inspect(Engine::Readout& out) const {
    out.Add("bombContainer", bombContainer != nullptr && bombContainer->ActiveSelf());
    out.Add("bombLight", bombLight != nullptr && bombLight->ActiveSelf());
    out.Add("bombExplosion", bombExplosion != nullptr && bombExplosion->ActiveSelf());
}

}
