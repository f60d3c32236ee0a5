/*
 * Creates the traffic cars and fills their components for the systems that later drive them. Init
 * first adds the shared TrafficCarMoveComponent, then goes through the templates in list order,
 * derives lane, distance and direction from the index, instantiates a copy and links its
 * transform, body and view to the component. GetHalfLength measures the finished copy, and
 * ReversedRotation supplies the facing of oncoming cars.
 */
#include "game/traffic/TrafficCarInitSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ecs/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/TrafficCarMoveComponent.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvan::GameScene::Systems {

namespace {
constexpr float kRecycleBehind = 50.0f;    // m
constexpr float kRecycleAhead = 300.0f;    // m
constexpr float kSpawnSpacing = 40.0f;     // m between successive cars' distances from the start
constexpr float kSpawnSpeed = 10.0f;       // m/s
constexpr float kMinDecision = 20.0f;      // s
constexpr float kMaxDecision = 50.0f;      // s
}

glm::quat TrafficCarInitSystem::ReversedRotation() {
    const glm::vec3 identity = Engine::Transform::ToEuler(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return Engine::Transform::FromEuler(identity + glm::vec3(0.0f, 180.0f, 0.0f));
}

float TrafficCarInitSystem::GetHalfLength(const Engine::SceneObject& car) {
    std::vector<Engine::ColliderShape> shapes;
    std::vector<const Engine::Collider*> included;
    Engine::Collider::Gather(car, nullptr, shapes, included);
    float reach = 0.0f;
    for (const Engine::ColliderShape& shape : shapes) {
        float half = 0.0f;
        switch (shape.kind) {
            case Engine::ColliderShape::Kind::Box: {
                const glm::mat3 axes = glm::mat3_cast(shape.rotation);
                // Column i is the box's own axis i, so the sum is the rotated box's half-size
                // along z: half extents 1, 0.5 and 2 give 2 unturned and 1 after a quarter turn of
                // yaw.
                for (int i = 0; i < 3; ++i) half += std::fabs(axes[i].z) * shape.halfExtents[i];
                break;
            }
            case Engine::ColliderShape::Kind::Sphere: half = shape.radius; break;
            case Engine::ColliderShape::Kind::Capsule:
                // Along z half the height counts, but never less than the radius: height 4 and
                // radius 0.5 give 2.
                half = shape.axis == 2 ? std::max(shape.height * 0.5f, shape.radius) : shape.radius;
                break;
            // This continue acts on the loop, so a plane adds nothing to reach.
            case Engine::ColliderShape::Kind::Plane: continue;
        }
        // Takes the farther end from the origin: centre z -0.5 with half 2 gives 2.5.
        reach = std::max(reach, std::fabs(shape.center.z) + half);
    }
    return reach;
}

void TrafficCarInitSystem::Init(Systems& systems) {
    auto& world = systems.GetWorld();
    const auto& data = systems.GetShared<SceneData>();
    auto& move = world.GetPool<TrafficCarMoveComponent>().Add(world.NewEntity());
    move.trafficCarIndex = 0;
    move.distance = kRecycleBehind;
    move.moveDistance = kRecycleAhead;

    // The move component above exists even when this returns early.
    if (data.roadLines.empty()) {
        if (!data.trafficCars.empty()) Engine::Log::Error("TrafficCarInitSystem: no lanes; the run has no traffic");
        return;
    }
    auto& cars = world.GetPool<TrafficCarComponent>();
    const int lanes = static_cast<int>(data.roadLines.size());
    for (int i = 0; i < static_cast<int>(data.trafficCars.size()); ++i) {
        Engine::SceneObject* original = data.trafficCars[i];
        // A missing template still uses up its index, so the lanes and distances of the cars after
        // it do not shift.
        if (!original) continue;
        const int entity = world.NewEntity();
        auto& car = cars.Add(entity);
        const int lane = i % lanes;
        const RoadLineView& line = *data.roadLines[lane];
        // Index 0 stands 40 m behind the start, 1 stands 80 m ahead, 2 stands 120 m behind.
        const float side = i % 2 == 1 ? 1.0f : -1.0f;
        const glm::vec3 position{line.position, data.playerSpawnPosition.y,
                                 data.playerSpawnPosition.z + side * static_cast<float>(i + 1) * kSpawnSpacing};
        // Compared with zero because a negative odd side gives -1 as its remainder.
        const bool oncoming = data.gameType == GameType::TwoWay && line.side % 2 != 0;
        car.direction = oncoming ? -1.0f : 1.0f;
        car.speed = kSpawnSpeed;
        car.currentLineIndex = lane;
        // A random timer per car spreads out the first lane decisions, which would otherwise fall
        // together.
        car.timer = Engine::Random::Range(kMinDecision, kMaxDecision);
        car.changingLines = TrafficCarComponent::ChangingLines::Straight;
        car.isCrash = false;
        car.steeringAngle = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);  // all four zero: no wanted heading yet
        const glm::quat rotation = car.direction > 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : ReversedRotation();

        Engine::SceneObject& copy = Engine::Instantiate(*original, position, rotation);
        car.transform = &copy.GetTransform();
        car.rigidbody = copy.GetComponent<Engine::RigidBody>();
        car.halfLength = GetHalfLength(copy);
        if (car.rigidbody) {
            car.rigidbody->SetVelocity(glm::vec3(0.0f));
        } else {
            Engine::Log::Error("TrafficCarInitSystem: {} has no rigid body; it will not move", original->Name());
        }
        if (auto* view = copy.GetComponent<TrafficCarView>()) {
            // The view gets the pool and the entity, by which this car's component can be found.
            view->trafficCarPool = &cars;
            view->trafficCarEntity = entity;
        } else {
            Engine::Log::Error("TrafficCarInitSystem: {} has no TrafficCarView; it cannot crash", original->Name());
        }
    }
}

}
