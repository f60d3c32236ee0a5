/*
 * Examines the running cars in turn each frame and teleports those that need it. Run feeds speed
 * and position to Examine, which keeps its counters in the car's RespawnComponent and returns a
 * verdict; Respawn then moves the body to RespawnPoint. Cars with a GameOverComponent are left
 * out.
 */
#include "game/traffic/RespawnSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/RespawnComponent.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Korvan::GameScene::Systems {

void RespawnSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    // No counter advances while a countdown exists, so the warm-up starts only after it.
    if (!world.Filter<CountDownComponent>().IsEmpty()) return;
    auto& cars = world.GetPool<CarComponent>();
    auto& respawns = world.GetPool<RespawnComponent>();
    const float deltaTime = Engine::Time::DeltaTime();
    for (int entity : world.Filter<CarComponent, RespawnComponent>().Exc<GameOverComponent>()) {
        CarComponent& car = cars.Get(entity);
        RespawnComponent& respawn = respawns.Get(entity);
        const Verdict verdict =
            Examine(respawn, car.carController->SpeedKmh(), car.transform->Position(), deltaTime);
        // A car that is still warming up or waiting holds back the cars after it this frame.
        if (verdict == Verdict::EndPass) return;
        if (verdict == Verdict::Respawn) Respawn(car, respawn);
    }
}

RespawnSystem::Verdict RespawnSystem::Examine(RespawnComponent& respawn, float speedKmh, glm::vec3 position,
                                              float deltaTime) {
    // A reset asked for during the warm-up is not lost: the flag stays set until Respawn clears
    // it.
    if (respawn.time < _warmUpTime) {
        respawn.time += deltaTime;
        return Verdict::EndPass;
    }
    // NaN fails these comparisons and the speed test below, so a car with a broken position or
    // speed counts as needing a respawn.
    const bool onRoad = std::abs(position.x) <= _maxOffset && std::abs(position.y) <= _maxOffset;
    if (speedKmh >= _minSpeed && !respawn.reset && onRoad) {
        respawn.delayTime = 0.0f;
        return Verdict::Healthy;
    }
    // A requested reset skips the wait; otherwise delayTime must build up to 1 s, and one healthy
    // frame sets it back to zero.
    if (!respawn.reset && respawn.delayTime < _patience) {
        respawn.delayTime += deltaTime;
        return Verdict::EndPass;
    }
    return Verdict::Respawn;
}

glm::vec3 RespawnSystem::RespawnPoint(const RespawnComponent& respawn, glm::vec3 carPosition) {
    // Zero means no written position: a car at z 340 goes to 350, while a written 500 gives 510.
    const float reference = respawn.position != 0.0f ? respawn.position : carPosition.z;
    return {0.0f, _respawnHeight, reference + _respawnAhead};
}

void RespawnSystem::Respawn(CarComponent& car, RespawnComponent& respawn) {
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 point = RespawnPoint(respawn, car.transform->Position());
    // Stop it where it is first, so nothing of its old motion survives the move.
    Engine::RigidBody& body = *car.rigidbody;
    body.SetRotation(identity);
    body.SetAngularVelocity(glm::vec3(0.0f));
    body.SetVelocity(glm::vec3(0.0f));
    body.SetPosition(point);
    body.SetRotation(identity);
    body.SetAngularVelocity(glm::vec3(0.0f));
    body.SetVelocity({0.0f, 0.0f, _launchSpeed});
    // Neither repaired nor restarted: the controller carries on from what the physics leaves.
    respawn.reset = false;
}

}
