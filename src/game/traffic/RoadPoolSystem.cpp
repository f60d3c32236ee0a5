#include "game/traffic/RoadPoolSystem.h"

#include "engine/core/Log.h"
#include "engine/ecs/World.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/RoadPoolComponent.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Korvan::GameScene::Systems {

namespace {

bool IsActiveRenderer(const Engine::MeshRenderer& renderer) {
    return renderer.Enabled() && renderer.GetSceneObject().ActiveInHierarchy();
}

// The object's own renderers first, then its children depth-first, skipping inactive branches.
void GrowBounds(const Engine::SceneObject& object, std::optional<Engine::Bounds>& box) {
    if (!object.ActiveSelf()) return;
    for (const auto& behaviour : object.Behaviours()) {
        const auto* renderer = dynamic_cast<const Engine::MeshRenderer*>(behaviour.get());
        if (!renderer || !IsActiveRenderer(*renderer)) continue;
        const Engine::Bounds bounds = renderer->WorldBounds();
        if (box) {
            box->Encapsulate(bounds);
        } else {
            box = bounds;
        }
    }
    for (const Engine::Transform* child : object.GetTransform().Children()) GrowBounds(child->GetSceneObject(), box);
}

// A copy whose local placement is the template's own, taken relative to the template. A scene
// object is copied under itself; a stored template cannot hold scene objects, so its copy is
// placed where that would have put it.
Engine::SceneObject& MakeCopy(Engine::SceneObject& original) {
    if (!original.IsTemplate()) return Engine::Instantiate(original, &original.GetTransform());
    const Engine::Transform& placement = original.GetTransform();
    Engine::SceneObject& copy = Engine::Instantiate(original, placement.TransformPoint(placement.LocalPosition()),
                                                    placement.Rotation() * placement.LocalRotation());
    copy.GetTransform().SetLocalScale(placement.LossyScale() * placement.LocalScale());
    return copy;
}

}

glm::vec3 RoadPoolSystem::GetSize(const Engine::SceneObject& reference) {
    std::optional<Engine::Bounds> box;
    if (reference.ActiveInHierarchy()) GrowBounds(reference, box);
    if (!box) {
        Engine::Log::Error("RoadPoolSystem: {} has no active renderer to measure; its size is taken as 0",
                           reference.Path());
        return glm::vec3(0.0f);
    }
    return box->Size();
}

void RoadPoolSystem::Init(Systems& systems) {
    auto& world = systems.GetWorld();
    const auto& data = systems.GetShared<SceneData>();
    auto& pool = world.GetPool<RoadPoolComponent>().Add(world.NewEntity());

    Engine::SceneObject& root = Engine::CreateObject("All Roads");
    root.GetTransform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    std::vector<RoadInfo> items;
    const int repeats = data.roadPoolSize > 0 ? data.roadPoolSize : 0;
    items.reserve(static_cast<std::size_t>(repeats) * data.roadPoolItems.size());
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (Engine::SceneObject* original : data.roadPoolItems) {
            if (!original) continue;
            Engine::SceneObject& copy = MakeCopy(*original);
            copy.SetStatic(false);
            copy.GetTransform().SetParent(&root.GetTransform(), true);
            items.push_back({&copy, GetSize(copy)});
        }
    }
    pool.rootItem = &root;
    pool.poolItems = std::move(items);
    pool.lastPosition = glm::vec3(0.0f);
    pool.moveDistance = 0.0f;
    for (std::size_t i = 0; i < pool.poolItems.size() && i < 2; ++i) pool.moveDistance += pool.poolItems[i].size.z;

    for (RoadInfo& item : pool.poolItems) {
        item.road->GetTransform().SetPosition(pool.lastPosition);
        pool.lastPosition.z += item.size.z - _sizeError;
    }
    pool.length = pool.lastPosition.z;
    pool.split = false;
    pool.rearPosition = glm::vec3(0.0f);

    // Only the copies remain in the scene; stored templates live on for the next run.
    for (Engine::SceneObject* original : data.roadPoolItems) {
        if (original && !original->IsTemplate()) Engine::Destroy(*original);
    }
}

void RoadPoolSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    auto& pools = world.GetPool<RoadPoolComponent>();
    for (int poolEntity : world.Filter<RoadPoolComponent>()) {
        // The road lies under every driven car: the player's, and in the duel the rival's.
        std::optional<glm::vec3> rear, front;
        for (int carEntity : world.Filter<CarComponent>()) {
            const glm::vec3 car = cars.Get(carEntity).transform->Position();
            if (!std::isfinite(car.x + car.y + car.z)) continue;
            if (!rear || car.z < rear->z) rear = car;
            if (!front || car.z > front->z) front = car;
        }
        if (rear) Recycle(pools.Get(poolEntity), *rear, *front);
    }
}

void RoadPoolSystem::Recycle(RoadPoolComponent& pool, glm::vec3 rear, glm::vec3 front) {
    const float reach = pool.moveDistance;
    // Once its origin is behind the car and farther from it than the recycle distance.
    const auto leftBy = [reach](glm::vec3 piece, glm::vec3 car) {
        return !(car.z < piece.z) && glm::distance(piece, car) > reach;
    };
    const auto moveTo = [](RoadInfo& item, glm::vec3& end) {
        item.road->GetTransform().SetPosition(end);
        end.z += item.size.z - _sizeError;
    };

    // Where the front stretch begins, while split.
    float frontStart = std::numeric_limits<float>::infinity();
    if (pool.split) {
        for (const RoadInfo& item : pool.poolItems) {
            const float z = item.road->GetTransform().Position().z;
            if (!(z < pool.rearPosition.z)) frontStart = std::min(frontStart, z);
        }
        // The two stretches join once the rear one has grown up to the front one, or once the
        // rear car has left its stretch (a respawn put it on the front one).
        if (pool.rearPosition.z >= frontStart - kJoinTolerance || !(rear.z < pool.rearPosition.z)) pool.split = false;
    }

    if (!pool.split) {
        for (RoadInfo& item : pool.poolItems) {
            const glm::vec3 position = item.road->GetTransform().Position();
            if (leftBy(position, rear) && leftBy(position, front)) moveTo(item, pool.lastPosition);
        }
        Split(pool, rear, front);
        if (!pool.split) return;
    }

    // Each stretch recycles behind its own car: the rear one's pieces lie before where its next
    // piece goes, the front one's from there on.
    const float boundary = pool.rearPosition.z;
    for (RoadInfo& item : pool.poolItems) {
        const glm::vec3 position = item.road->GetTransform().Position();
        if (position.z < boundary) {
            // A piece that would reach into the front stretch waits for the join next frame.
            const bool room = pool.rearPosition.z < frontStart - kJoinTolerance;
            if (room && leftBy(position, rear)) moveTo(item, pool.rearPosition);
        } else if (leftBy(position, front)) {
            moveTo(item, pool.lastPosition);
        }
    }
}

void RoadPoolSystem::Split(RoadPoolComponent& pool, glm::vec3 rear, glm::vec3 front) {
    // The front car runs short of road while the rear one holds the tail: the rear car keeps the
    // nearer half of the pool, and the front car's stretch drops its own tail at once.
    const float reach = pool.moveDistance;
    const std::size_t count = pool.poolItems.size();
    if (count < 2 || front.z - rear.z <= 2.0f * reach || pool.lastPosition.z - front.z >= SplitLead(pool)) return;
    for (const RoadInfo& candidate : pool.poolItems) {
        const float z = candidate.road->GetTransform().Position().z;
        std::size_t nearer = 0;
        for (const RoadInfo& item : pool.poolItems) nearer += item.road->GetTransform().Position().z < z ? 1 : 0;
        if (nearer != count / 2) continue;
        // Only a split that leaves each car road ahead of it and some of the front half behind
        // the front car to drop is worth making.
        if (z - rear.z > reach && front.z - z > reach) {
            pool.split = true;
            pool.rearPosition = glm::vec3(0.0f, 0.0f, z);
        }
        return;
    }
}

float RoadPoolSystem::SplitLead(const RoadPoolComponent& pool) {
    // A split gives the front car about half the pool ahead of its recycle distance; splitting
    // three pieces short of that leaves room between a split and the next join.
    const float piece = pool.length / static_cast<float>(pool.poolItems.size());
    return pool.length * 0.5f - pool.moveDistance - 3.0f * piece;
}

}
