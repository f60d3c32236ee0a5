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
    Engine::World* world = GameSceneProbe::FindWorld();
    if (!world) return nullptr;
    const int player = GameSceneProbe::PlayerEntity(*world);
    if (player < 0) return nullptr;
    Json section = Json::object();
    AddCar(section, world->GetPool<CarComponent>().Get(player));
    auto& infos = world->GetPool<GameplayInfoComponent>();
    const GameplayInfoComponent info = infos.Has(player) ? infos.Get(player) : GameplayInfoComponent{};
    section["score"] = ConsoleFloat(info.score);
    section["distance"] = ConsoleFloat(info.distance);
    section["timeAttack"] = ConsoleFloat(info.timeAttack);
    section["bomb"] = ConsoleFloat(info.bomb);
    section["timeLeft"] = ConsoleFloat(info.timeLeft);
    section["countDown"] = world->GetPool<CountDownComponent>().Has(player);
    auto& gameOvers = world->GetPool<GameOverComponent>();
    if (gameOvers.Has(player)) {
        const GameOverComponent& gameOver = gameOvers.Get(player);
        section["gameOver"] = {{"canContinue", gameOver.canContinue},
                               {"isWin", gameOver.isWin ? Json(*gameOver.isWin) : Json(nullptr)},
                               {"time", ConsoleFloat(gameOver.time)}};
    } else {
        section["gameOver"] = nullptr;
    }
    auto& unbreakables = world->GetPool<UnbreakableComponent>();
    section["unbreakable"] =
        unbreakables.Has(player) ? Json{{"time", ConsoleFloat(unbreakables.Get(player).time)}} : Json(nullptr);
    section["origin"] = Engine::WorldOrigin::Offset().z;
    return section;
}

Json DrivingState::RivalSection() {
    Engine::World* world = GameSceneProbe::FindWorld();
    if (!world) return nullptr;
    const int rival = GameSceneProbe::RivalEntity(*world);
    if (rival < 0) return nullptr;
    Json section = Json::object();
    const CarComponent& car = world->GetPool<CarComponent>().Get(rival);
    AddCar(section, car);
    auto& respawns = world->GetPool<RespawnComponent>();
    section["respawnPosition"] = respawns.Has(rival) ? Json(ConsoleFloat(respawns.Get(rival).position)) : Json(nullptr);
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
