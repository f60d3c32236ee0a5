#pragma once
#include "engine/physics/LayerMask.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class World;
}

namespace Korvan::GameScene {

// On each driven car: turns every contact with a body of the watched layers into a collision
// record of its own in the world, for the update pass to judge.
class CollisionCheckerView final : public Engine::BehaviourOf<CollisionCheckerView> {
public:
    // Set when the car is spawned; until then contacts record nothing.
    void SetWorld(Engine::World* world) { _world = world; }
    Engine::World* GetWorld() const { return _world; }

    void OnCollisionEnter(const Engine::Collision& collision) override;
    static void Fields(auto& field) { field(&Self::_layerMask); }
    void Inspect(Engine::Readout& out) const override;

    Engine::LayerMask _layerMask;  // layers whose bodies count as a collision; set on the car template

private:
    Engine::World* _world = nullptr;
};

}
