/*
 * Updates the running values of each car that has a GameplayInfoComponent. Neither the countdown
 * nor a game over stops it, so distance and score still grow during the delay before the game-over
 * screen.
 */
#include "game/rules/GameplayInfoSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"

#include <glm/geometric.hpp>

namespace Korvan::GameScene::Systems {

void GameplayInfoSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    for (int entity : world.Filter<CarComponent, GameplayInfoComponent>()) {
        const CarComponent& car = cars.Get(entity);
        Measure(infos.Get(entity), car.transform->Position(), car.carController->SpeedKmh(),
                Engine::Time::DeltaTime());
    }
}

// Positions are in metres, distance in kilometres. At 72 km/h over 0.1 s the car moves 2 m:
// distance gains 0.002 and score 0.002 + 72 * 0.1 * 0.05 = 0.362.
void GameplayInfoSystem::Measure(GameplayInfoComponent& info, glm::vec3 position, float speedKmh, float deltaTime) {
    // Straight-line distance between frames: a respawn's jump counts as driven.
    const float driven = glm::distance(info.prevDistance, position) / 1000.0f;
    info.speed = speedKmh;
    info.distance += driven;
    info.timeLeft += deltaTime;
    info.score += driven;
    if (speedKmh > _bonusSpeed) info.score += static_cast<double>(speedKmh * (deltaTime * _bonusRate));
    // Holds a position despite its name, and must be replaced only after driven is computed.
    info.prevDistance = position;
}

}
