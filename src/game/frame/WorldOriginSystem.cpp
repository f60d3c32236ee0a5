/*
 * Moves the world back along z when the player's car has gone too far from the origin. Run reads
 * the car's position, ShiftFor turns it into a distance, and that same distance goes first to the
 * engine's objects and then to the positions kept in components. A component that stores a world z
 * of its own has to be added to ShiftComponents, or it stays behind by the whole move.
 */
#include "game/frame/WorldOriginSystem.h"

#include "engine/ecs/World.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/RoadPoolComponent.h"

#include <cmath>

namespace Korvan::GameScene::Systems {

// The car lands between 4096 and 12288. At z 12288 one step gives -8192 and leaves 4096; at z
// 30000, 17712 / 8192 floors to 2, so three steps give -24576 and leave 5424.
std::optional<float> WorldOriginSystem::ShiftFor(float z) {
    // NaN needs the explicit test, since it compares false with kShiftAt and would slip through.
    if (!std::isfinite(z) || z < kShiftAt) return std::nullopt;
    // Whole steps, so that a car far past the mark (a jump) comes back in one move too.
    const float steps = std::floor((z - kShiftAt) / kShift) + 1.0f;
    return -steps * kShift;
}

// The car and player filter is not listed, because Run walks it from the first pass.
void WorldOriginSystem::Init(Systems& systems) {
    World& world = systems.GetWorld();
    world.Filter<RoadPoolComponent>().Get();
    world.Filter<GameplayInfoComponent>().Get();
    world.Filter<RespawnComponent>().Get();
}

void WorldOriginSystem::Run(Systems& systems) {
    World& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    for (int entity : world.Filter<CarComponent, PlayerComponent>()) {
        const CarComponent& car = cars.Get(entity);
        if (!car.transform) continue;
        const std::optional<float> dz = ShiftFor(car.transform->Position().z);
        // The first player car with a transform decides for the pass, and at most one move is
        // made.
        if (!dz) return;
        Engine::WorldOrigin::Shift({0.0f, 0.0f, *dz});
        ShiftComponents(world, *dz);
        return;
    }
}

// rearPosition is moved whether or not the pool is split, so the split flag need not be checked.
void WorldOriginSystem::ShiftComponents(World& world, float dz) {
    auto& pools = world.GetPool<RoadPoolComponent>();
    for (int entity : world.Filter<RoadPoolComponent>()) {
        RoadPoolComponent& pool = pools.Get(entity);
        pool.lastPosition.z += dz;
        pool.rearPosition.z += dz;
    }
    // Or the odometer would count the move as driven.
    auto& infos = world.GetPool<GameplayInfoComponent>();
    for (int entity : world.Filter<GameplayInfoComponent>()) infos.Get(entity).prevDistance.z += dz;
    auto& respawns = world.GetPool<RespawnComponent>();
    for (int entity : world.Filter<RespawnComponent>()) {
        // 0 stands for "where the car is", which moved with the car.
        RespawnComponent& respawn = respawns.Get(entity);
        if (respawn.position != 0.0f) respawn.position += dz;
    }
}

}
