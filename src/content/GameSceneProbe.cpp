#include "content/GameSceneProbe.h"

#include "engine/ecs/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Startup.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/PlayerComponent.h"

namespace Korvan::Content {

using namespace GameScene::Components;

GameScene::Startup* GameSceneProbe::FindStartup() {
    for (Engine::SceneObject* object : Engine::SceneManager::Instance().FindObjects("Startup")) {
        auto* startup = object->GetComponent<GameScene::Startup>();
        if (startup && startup->GetWorld()) return startup;
    }
    return nullptr;
}

Engine::World* GameSceneProbe::FindWorld() {
    GameScene::Startup* startup = FindStartup();
    return startup ? startup->GetWorld() : nullptr;
}

int GameSceneProbe::PlayerEntity(Engine::World& world) {
    for (int entity : world.Filter<PlayerComponent, CarComponent>()) return entity;
    return -1;
}

int GameSceneProbe::RivalEntity(Engine::World& world) {
    for (int entity : world.Filter<AICarComponent, CarComponent>()) return entity;
    return -1;
}

}
