/*
 * Reduces a whole entity world to one 64-bit number, so that two states can be compared by a
 * single value. Of first hashes every id's liveness and component count, then goes through the
 * component pools in a fixed order. AddPool hashes a pool's name, its sorted entities and, through
 * the AddFields overload for the type, each component's fields. Pointers enter as presence flags
 * or object names, never as addresses, which could differ between runs with equal state. The order
 * of all these steps is part of the result.
 */
#include "console/EntityHash.h"

#include "engine/core/StateHash.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CameraComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CollisionComponent.h"
#include "game/frame/components/ContinueGameComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/HornComponent.h"
#include "game/frame/components/JoystickComponent.h"
#include "game/frame/components/NitroComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/PlayerInputComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/RoadPoolComponent.h"
#include "game/frame/components/StartEngineComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/TrafficCarMoveComponent.h"
#include "game/frame/components/UnbreakableComponent.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvan::Console {

using namespace GameScene::Components;
using Engine::StateHash;

namespace {

// The flag goes in first, so a null pointer and an object with an empty name hash differently.
void AddObject(StateHash& hash, const Engine::SceneObject* object) {
    hash.Add(object != nullptr);
    if (object) hash.Add(object->Name());
}
// A transform stands for the object it sits on, so a Transform and a SceneObject pointer to the
// same object hash alike.
void AddTarget(StateHash& hash, const Engine::Transform* t) { AddObject(hash, t ? &t->GetSceneObject() : nullptr); }
void AddTarget(StateHash& hash, const Engine::SceneObject* o) { AddObject(hash, o); }

// Each component's plain fields, in declaration order. Empty markers have none.
void AddFields(StateHash&, const CollisionComponent&) {}
// A marker still counts: AddPool hashes the ids of the entities that carry it, even with no fields
// to add.
void AddFields(StateHash&, const ContinueGameComponent&) {}
void AddFields(StateHash&, const CountDownComponent&) {}
void AddFields(StateHash&, const HornComponent&) {}
void AddFields(StateHash&, const NitroComponent&) {}
void AddFields(StateHash&, const PlayerComponent&) {}
void AddFields(StateHash&, const StartEngineComponent&) {}

// The view is hashed only as present or absent; what it holds does not affect the result.
void AddFields(StateHash& hash, const AICarComponent& c) { hash.Add(c.raycastView != nullptr); }

void AddFields(StateHash& hash, const CameraComponent& c) {
    AddTarget(hash, c.transform);
    hash.Add(c.offset);
    hash.Add(c.curVelocity);
    hash.Add(c.smoothness);
}

// The transform is identified by its object's name, the other pointers only by presence. The
// motion of the body itself is not hashed here.
void AddFields(StateHash& hash, const CarComponent& c) {
    AddTarget(hash, c.transform);
    hash.Add(c.rigidbody != nullptr);
    hash.Add(c.carController != nullptr);
    hash.Add(c.carBomb != nullptr);
    hash.Add(c.carView != nullptr);
    hash.Add(c.throttleHelper);
    hash.Add(c.steeringHelper);
    hash.Add(c.brakingHelper);
}

void AddFields(StateHash& hash, const GameOverComponent& c) {
    hash.Add(c.canContinue);
    // Two entries keep the three outcomes apart: unset gives false, false; a loss gives true,
    // false; a win gives true, true.
    hash.Add(c.isWin.has_value());
    hash.Add(c.isWin.value_or(false));
    hash.Add(c.time);
}

// This includes speed and prevDistance, which the console's player section does not take from this
// component, so a difference in them can show in the hash alone.
void AddFields(StateHash& hash, const GameplayInfoComponent& c) {
    hash.Add(c.score);
    hash.Add(c.distance);
    hash.Add(c.speed);
    hash.Add(c.timeAttack);
    hash.Add(c.bomb);
    hash.Add(c.timeLeft);
    hash.Add(c.prevDistance);
}

void AddFields(StateHash& hash, const JoystickComponent& c) { hash.Add(c.input); }

void AddFields(StateHash& hash, const PlayerInputComponent& c) {
    hash.Add(c.move);
    hash.Add(c.horn);
    hash.Add(c.nitro);
}

void AddFields(StateHash& hash, const RespawnComponent& c) {
    hash.Add(c.reset);
    hash.Add(c.time);
    hash.Add(c.position);
    hash.Add(c.delayTime);
}

void AddFields(StateHash& hash, const RoadPoolComponent& c) {
    hash.Add(c.poolSize);
    AddTarget(hash, c.rootItem);
    // The length goes in before the items, so where the list ends and the later fields begin is
    // fixed by the hash input. Items are hashed in list order, so the same roads in another order
    // give another value.
    hash.Add(static_cast<std::uint64_t>(c.poolItems.size()));
    for (const RoadInfo& item : c.poolItems) {
        AddTarget(hash, item.road);
        hash.Add(item.size);
    }
    hash.Add(c.lastPosition);
    hash.Add(c.moveDistance);
    hash.Add(c.length);
    hash.Add(c.split);
    hash.Add(c.rearPosition);
}

void AddFields(StateHash& hash, const TrafficCarComponent& c) {
    // Cast to a fixed 64-bit integer, so the value is hashed at the same width whatever type the
    // field has.
    hash.Add(static_cast<std::int64_t>(c.changingLines));
    AddTarget(hash, c.transform);
    hash.Add(c.rigidbody != nullptr);
    hash.Add(c.steeringAngle);
    hash.Add(c.isCrash);
    hash.Add(c.direction);
    hash.Add(c.speed);
    hash.Add(c.timer);
    hash.Add(c.currentLineIndex);
    hash.Add(c.halfLength);
}

void AddFields(StateHash& hash, const TrafficCarMoveComponent& c) {
    hash.Add(c.trafficCarIndex);
    hash.Add(c.distance);
    hash.Add(c.moveDistance);
}

void AddFields(StateHash& hash, const UnbreakableComponent& c) { hash.Add(c.time); }

// Hashes one component type across the world. A type passed here needs its own AddFields overload
// above. The name marks where each pool starts, so equal data in two different pools is not
// mistaken for one another. carriers is scratch space lent by the caller, and its old content is
// overwritten.
template <class T>
void AddPool(StateHash& hash, const Engine::World& world, std::string_view name, std::vector<int>& carriers) {
    hash.Add(name);
    const Engine::Pool<T>* pool = world.FindPool<T>();
    if (!pool) {
        // A pool that was never made adds -1 and an empty one adds 0, so the two states hash
        // differently.
        hash.Add(-1);
        return;
    }
    // Storage order follows deletions; ids are the entities' own.
    carriers = pool->Entities();
    // Sorted ascending, so pools holding the same entities give the same hash whatever order they
    // were added or removed in: 5, 2, 9 and 9, 5, 2 both become 2, 5, 9.
    std::sort(carriers.begin(), carriers.end());
    hash.Add(static_cast<std::uint64_t>(carriers.size()));
    for (int entity : carriers) {
        // The id goes in before the fields, so the same component moved to another entity changes
        // the hash.
        hash.Add(entity);
        AddFields(hash, pool->Get(entity));
    }
}

}

std::uint64_t EntityHash::Of(const Engine::World& world) {
    StateHash hash;
    // Dead ids below the limit are hashed too, so worlds with the same live entities but a
    // different range of used ids do not match.
    for (int entity = 0; entity < world.IdLimit(); ++entity) {
        hash.Add(world.IsAlive(entity));
        // The count covers a component whose type has no AddPool call below: its presence still
        // changes the hash, though its fields do not.
        hash.Add(world.ComponentCount(entity));
    }
    // One buffer serves all the pools, so its memory is reused from call to call.
    std::vector<int> carriers;
    // The names are hashed text, not labels: renaming one or moving a line changes the result for
    // an unchanged world, and hashes taken before then no longer match.
    AddPool<AICarComponent>(hash, world, "AICar", carriers);
    AddPool<CameraComponent>(hash, world, "Camera", carriers);
    AddPool<CarComponent>(hash, world, "Car", carriers);
    AddPool<CollisionComponent>(hash, world, "Collision", carriers);
    AddPool<ContinueGameComponent>(hash, world, "ContinueGame", carriers);
    AddPool<CountDownComponent>(hash, world, "CountDown", carriers);
    AddPool<GameOverComponent>(hash, world, "GameOver", carriers);
    AddPool<GameplayInfoComponent>(hash, world, "GameplayInfo", carriers);
    AddPool<HornComponent>(hash, world, "Horn", carriers);
    AddPool<JoystickComponent>(hash, world, "Joystick", carriers);
    AddPool<NitroComponent>(hash, world, "Nitro", carriers);
    AddPool<PlayerComponent>(hash, world, "Player", carriers);
    AddPool<PlayerInputComponent>(hash, world, "PlayerInput", carriers);
    AddPool<RespawnComponent>(hash, world, "Respawn", carriers);
    AddPool<RoadPoolComponent>(hash, world, "RoadPool", carriers);
    AddPool<StartEngineComponent>(hash, world, "StartEngine", carriers);
    AddPool<TrafficCarComponent>(hash, world, "TrafficCar", carriers);
    AddPool<TrafficCarMoveComponent>(hash, world, "TrafficCarMove", carriers);
    AddPool<UnbreakableComponent>(hash, world, "Unbreakable", carriers);
    return hash.Value();
}

}
