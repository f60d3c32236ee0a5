#pragma once
#include "engine/ecs/Pool.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene::Components {
struct TrafficCarComponent;
}

namespace Korvan::GameScene {

// On each traffic car: a touch of a body of the crashing layers marks the car as crashed until
// it is recycled.
class TrafficCarView final : public Engine::BehaviourOf<TrafficCarView> {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    static void Fields(auto& field) {
        field(&Self::collisionMask);
        field.Shown(&Self::trafficCarEntity, "trafficCarEntity");
    }
    void Inspect(Engine::Readout& out) const override;

    Engine::LayerMask collisionMask;  // set on the template: the driven cars' layers
    int trafficCarEntity = 0;         // set at spawn
    Engine::Pool<Components::TrafficCarComponent>* trafficCarPool = nullptr;  // set at spawn
};

}
