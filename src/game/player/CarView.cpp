/*
 * Reports the name of the car's visible body and whether it is switched on, with an empty name and
 * false when none is set.
 */
#include "game/player/CarView.h"

#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"

namespace Korvan::GameScene {

void CarView::Inspect(Engine::Readout& out) const {
    out.Add("car", car ? car->Name() : std::string());
    out.Add("carActive", car != nullptr && car->ActiveSelf());
}

}
