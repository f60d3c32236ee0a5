#pragma once
#include "engine/ecs/World.h"

namespace Korvan::GameScene {
class Startup;
}

namespace Korvan::Console {

// Finds the running run from outside the game scene's systems: the console, the run summary.
class GameSceneProbe final {
public:
    // The live Startup of the active scene whose world exists, or nullptr.
    static GameScene::Startup* FindStartup();
    // The running world, or nullptr.
    static Engine::World* FindWorld();
    // The player's and the rival's entities, or -1.
    static int PlayerEntity(const Engine::World& world);
    static int RivalEntity(const Engine::World& world);

    // The entity's component of type T, or nullptr. Never makes the pool: a pool made by a
    // reader would show in the state hash, so that looking would change what is seen.
    template <class T>
    static const T* Find(const Engine::World& world, int entity) {
        const Engine::Pool<T>* pool = world.FindPool<T>();
        return pool && pool->Has(entity) ? &pool->Get(entity) : nullptr;
    }
};

}
