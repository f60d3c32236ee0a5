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
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/RoadPoolComponent.h"

#include <glm/geometric.hpp>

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
        auto& pool = pools.Get(poolEntity);
        for (int playerEntity : world.Filter<CarComponent, PlayerComponent>()) {
            const glm::vec3 player = cars.Get(playerEntity).transform->Position();
            for (RoadInfo& item : pool.poolItems) {
                Engine::Transform& piece = item.road->GetTransform();
                const glm::vec3 position = piece.Position();
                if (player.z < position.z) continue;
                if (glm::distance(position, player) > pool.moveDistance) {
                    piece.SetPosition(pool.lastPosition);
                    pool.lastPosition.z += item.size.z - _sizeError;
                }
            }
        }
    }
}

}
