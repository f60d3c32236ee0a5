#include "console/GameSceneProbe.h"

#include "engine/ecs/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Startup.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/PlayerComponent.h"

namespace Korvan::Console {

using namespace GameScene::Components;

namespace {
// The last answer, good while no world was made or ended and no scene loaded since: the run
// summary asks every frame, and a search of the scene costs more than the frame's systems.
struct Found {
    GameScene::Startup* startup = nullptr;
    const Engine::SceneManager* manager = nullptr;
    int generation = -1;
    int loads = -1;
};
Found found;
}

GameScene::Startup* GameSceneProbe::FindStartup() {
    Engine::SceneManager& manager = Engine::SceneManager::Instance();
    if (found.manager == &manager && found.generation == GameScene::Startup::WorldsGeneration() &&
        found.loads == manager.LoadCount()) {
        return found.startup;
    }
    found = Found{nullptr, &manager, GameScene::Startup::WorldsGeneration(), manager.LoadCount()};
    for (Engine::SceneObject* object : manager.FindObjects("Startup")) {
        auto* startup = object->GetComponent<GameScene::Startup>();
        if (startup && startup->GetWorld()) {
            found.startup = startup;
            break;
        }
    }
    return found.startup;
}

Engine::World* GameSceneProbe::FindWorld() {
    GameScene::Startup* startup = FindStartup();
    return startup ? startup->GetWorld() : nullptr;
}

namespace {
// The first entity with both the marker and a car, looked up without making either pool.
template <class Marker>
int FirstCar(const Engine::World& world) {
    const Engine::Pool<Marker>* markers = world.FindPool<Marker>();
    const Engine::Pool<CarComponent>* cars = world.FindPool<CarComponent>();
    if (!markers || !cars) return -1;
    for (int entity : markers->Entities()) {
        if (cars->Has(entity)) return entity;
    }
    return -1;
}
}

int GameSceneProbe::PlayerEntity(const Engine::World& world) { return FirstCar<PlayerComponent>(world); }

int GameSceneProbe::RivalEntity(const Engine::World& world) { return FirstCar<AICarComponent>(world); }

}
