/*
 * Adds one new entity with a CollisionComponent per accepted contact; neither the car nor the
 * other body is written into it here, and contacts on unwatched layers are dropped.
 */
#include "game/traffic/CollisionCheckerView.h"

#include "common/extensions/LayerMaskExtensions.h"
#include "engine/ecs/World.h"
#include "engine/scene/Readout.h"
#include "game/frame/components/CollisionComponent.h"

namespace Korvan::GameScene {

void CollisionCheckerView::OnCollisionEnter(const Engine::Collision& collision) {
    if (!_world || !Common::Extensions::Contains(_layerMask, collision.otherLayer)) return;
    _world->GetPool<Components::CollisionComponent>().Add(_world->NewEntity());
}

void CollisionCheckerView::Inspect(Engine::Readout& out) const {
    out.Add("layerMask", static_cast<double>(_layerMask.value));
    out.Add("hasWorld", _world != nullptr);
}

}
