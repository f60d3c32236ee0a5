/*
 * Builds the console's JSON view of the player's car and of the rival's. The overloads without
 * arguments find the current world and return null when there is none; the others do the work on a
 * given world. Both sections start with the fields AddCar writes and then add their own.
 * Components are looked up one by one, and most of those that are absent show as null, false or
 * zero, so the keys stay put.
 */
#include "console/DrivingState.h"

#include "console/GameSceneProbe.h"
#include "engine/app/ConsoleJson.h"
#include "engine/ecs/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/frame/components/UnbreakableComponent.h"

#include <nlohmann/json.hpp>

namespace Korvan::Console {

using namespace GameScene::Components;
using Engine::ConsoleFloat;
using Engine::ConsoleVec;
using Json = nlohmann::ordered_json;

namespace {

// The transform must be set. The body and the controller may be null, and zeros then stand in for
// their values, so both sections keep the same keys.
void AddCar(Json& section, const CarComponent& car) {
    section["position"] = ConsoleVec(car.transform->Position());
    section["rotation"] = ConsoleVec(car.transform->EulerAngles());
    section["velocity"] = ConsoleVec(car.rigidbody ? car.rigidbody->Velocity() : glm::vec3(0.0f));
    const Engine::CarController* controller = car.carController;
    section["speed"] = ConsoleFloat(controller ? controller->SpeedKmh() : 0.0f);
    section["gear"] = controller ? controller->Gear() : 0;
    section["steerLimit"] = ConsoleFloat(controller ? controller->SteerAngleLimit() : 0.0f);
}

}

Json DrivingState::PlayerSection() {
    const Engine::World* world = GameSceneProbe::FindWorld();
    return world ? PlayerSection(*world) : Json(nullptr);
}

Json DrivingState::PlayerSection(const Engine::World& world) {
    const int player = GameSceneProbe::PlayerEntity(world);
    // A negative id means the world has no player.
    if (player < 0) return nullptr;
    Json section = Json::object();
    // The result of Find is used unchecked: the entity found as the player must carry a
    // CarComponent.
    AddCar(section, *GameSceneProbe::Find<CarComponent>(world, player));
    const GameplayInfoComponent* found = GameSceneProbe::Find<GameplayInfoComponent>(world, player);
    // Works on a copy, with a default-made component standing in when the player has none, so the
    // five values below are written either way.
    const GameplayInfoComponent info = found ? *found : GameplayInfoComponent{};
    section["score"] = ConsoleFloat(info.score);
    section["distance"] = ConsoleFloat(info.distance);
    section["timeAttack"] = ConsoleFloat(info.timeAttack);
    section["bomb"] = ConsoleFloat(info.bomb);
    section["timeLeft"] = ConsoleFloat(info.timeLeft);
    // The component's presence is the whole answer; nothing in it is read.
    section["countDown"] = GameSceneProbe::Find<CountDownComponent>(world, player) != nullptr;
    if (const GameOverComponent* gameOver = GameSceneProbe::Find<GameOverComponent>(world, player)) {
        // isWin has three outcomes: true, false, or null when the end carries no verdict.
        section["gameOver"] = {{"canContinue", gameOver->canContinue},
                               {"isWin", gameOver->isWin ? Json(*gameOver->isWin) : Json(nullptr)},
                               {"time", ConsoleFloat(gameOver->time)}};
    } else {
        section["gameOver"] = nullptr;
    }
    const UnbreakableComponent* unbreakable = GameSceneProbe::Find<UnbreakableComponent>(world, player);
    // The nested braces make an object, {"time": ...}, because the one item in the list is a pair
    // that starts with a string.
    section["unbreakable"] = unbreakable ? Json{{"time", ConsoleFloat(unbreakable->time)}} : Json(nullptr);
    // Only the z part of the world origin's offset is reported, as it stands and not through
    // ConsoleFloat.
    section["origin"] = Engine::WorldOrigin::Offset().z;
    return section;
}

Json DrivingState::RivalSection() {
    const Engine::World* world = GameSceneProbe::FindWorld();
    return world ? RivalSection(*world) : Json(nullptr);
}

Json DrivingState::RivalSection(const Engine::World& world) {
    const int rival = GameSceneProbe::RivalEntity(world);
    if (rival < 0) return nullptr;
    Json section = Json::object();
    // Like the player, the rival must carry a CarComponent, as the pointer is not checked.
    const CarComponent& car = *GameSceneProbe::Find<CarComponent>(world, rival);
    AddCar(section, car);
    const RespawnComponent* respawn = GameSceneProbe::Find<RespawnComponent>(world, rival);
    section["respawnPosition"] = respawn ? Json(ConsoleFloat(respawn->position)) : Json(nullptr);
    // Unlike the speed and gear above, these four keys are left out altogether when the car has no
    // controller.
    if (car.carController) {
        // What its sensor handed the controller in the last step.
        const Engine::CarInputs& own = car.carController->OwnInputs();
        section["throttle"] = ConsoleFloat(own.throttle);
        section["brake"] = ConsoleFloat(own.brake);
        section["steer"] = ConsoleFloat(own.steering);
        section["handbrake"] = ConsoleFloat(own.handbrake);
    }
    return section;
}

}
