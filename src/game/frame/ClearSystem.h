#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// Ends a one-pass marker: deletes T from every entity that carries it. Markers live on entities
// of their own, so those entities end with it.
template <class T>
class ClearSystem final : public IRunSystem {
public:
    void Run(Systems& systems) override {
        auto& world = systems.GetWorld();
        auto& pool = world.GetPool<T>();
        for (int entity : world.Filter<T>()) pool.Del(entity);
    }
};

}
