/*
 * Turns physics contacts into the isCrash flag on the car's pooled component, which
 * TrafficCarMoveSystem reads each step to hold the car still.
 */
#include "game/traffic/TrafficCarView.h"

#include "common/extensions/LayerMaskExtensions.h"
#include "engine/scene/Readout.h"
#include "game/frame/components/TrafficCarComponent.h"

namespace Korvan::GameScene {

void TrafficCarView::OnCollisionEnter(const Engine::Collision& collision) {
    if (!Common::Extensions::Contains(collisionMask, collision.otherLayer)) return;
    // The pool is null until spawn sets it, so an earlier touch is dropped.
    if (!trafficCarPool || !trafficCarPool->Has(trafficCarEntity)) return;
    trafficCarPool->Get(trafficCarEntity).isCrash = true;
}

void TrafficCarView::Inspect(Engine::Readout& out) const {
    out.Add("collisionMask", static_cast<double>(collisionMask.value));
    // With no component to read, isCrash is left out, not shown as false.
    if (trafficCarPool && trafficCarPool->Has(trafficCarEntity)) {
        out.Add("isCrash", trafficCarPool->Get(trafficCarEntity).isCrash);
    }
}

}
