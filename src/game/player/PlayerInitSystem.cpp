/*
 * Spawns the player in one pass: it finds the selected car's record, links the countdown and
 * joystick views to the new entity, adds the entity's components, then places the car copy and
 * fills CarComponent from it. When no usable record is found the entity is -1, the views are still
 * wired, and the work ends before any component is added. The car is left without control and on
 * its handbrake; StartEngineSystem releases it later.
 */
#include "game/player/PlayerInitSystem.h"

#include "common/stores/CarSettings.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/player/CarView.h"
#include "game/rules/CarBombView.h"
#include "game/player/CountDownView.h"
#include "game/player/JoystickView.h"
#include "game/rival/AICarRaycastView.h"
#include "game/traffic/CollisionCheckerView.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvan::GameScene::Systems {

using Common::Stores::Impls::Car;

Car* PlayerInitSystem::FindCar(int carId) {
    auto& carSettings = Common::Stores::Storage::Instance().CarSettings();
    const auto& cars = carSettings.Cars();
    // The map answers the lookup by id; the list only supplies the fallback, its first entry.
    if (const auto found = cars.find(carId); found != cars.end()) return found->second;
    auto& list = carSettings.GetCars();
    if (list.empty()) {
        Engine::Log::Error("PlayerInitSystem: there are no cars; the player has no car");
        return nullptr;
    }
    Engine::Log::Error("PlayerInitSystem: no car has id {}; the player drives car {}", carId, list.front().id);
    return &list.front();
}

void PlayerInitSystem::Init(Systems& systems) {
    World& world = systems.GetWorld();
    const SceneData& data = systems.GetShared<SceneData>();
    auto& countDowns = world.GetPool<CountDownComponent>();
    auto& joysticks = world.GetPool<JoystickComponent>();

    // Without a car there is no player: the run goes on around nobody rather than handing every
    // system a car that is not there.
    Car* record = FindCar(data.carSelectedId);
    if (record && !record->car) {
        Engine::Log::Error("PlayerInitSystem: car {} has no template; the run has no player", record->id);
        record = nullptr;
    }
    // An entity is made only for a usable record, so a failed lookup leaves no empty entity in the
    // world.
    const int entity = record ? world.NewEntity() : -1;

    // Both views are wired ahead of the early return below, so they get their pools even when
    // entity is -1.
    if (CountDownView* countDown = data.countDownView) {
        countDown->playerEntity = entity;
        countDown->countDownPool = &countDowns;
        countDown->startEnginePool = &world.GetPool<StartEngineComponent>();
    } else {
        Engine::Log::Error("PlayerInitSystem: the scene has no countdown view; the run never starts");
    }
    if (JoystickView* joystick = data.joystickView) {
        joystick->joystickPool = &joysticks;
        joystick->playerEntity = entity;
    } else {
        Engine::Log::Error("PlayerInitSystem: the scene has no joystick view; the player steers by the axes only");
    }
    if (!record) return;

    world.GetPool<PlayerComponent>().Add(entity);
    CarComponent& car = world.GetPool<CarComponent>().Add(entity);
    world.GetPool<PlayerInputComponent>().Add(entity);
    joysticks.Add(entity);
    GameplayInfoComponent& info = world.GetPool<GameplayInfoComponent>().Add(entity);
    info.timeAttack = data.timeAttack;
    info.bomb = 1.0f;
    world.GetPool<RespawnComponent>().Add(entity);
    // While this entry exists, PlayerMoveSystem and AICarMoveSystem return at once, so neither car
    // is driven.
    countDowns.Add(entity);

    // PlayerMoveSystem multiplies the stick's throttle, steering and braking by these factors: a
    // steeringHelper of 1.2 turns a steering value of 0.5 into 0.6.
    car.throttleHelper = record->throttleHelper;
    car.steeringHelper = record->steeringHelper;
    car.brakingHelper = record->brakingHelper;

    // glm takes w first, so this is the identity rotation and the car starts with heading 0, along
    // +z.
    Engine::SceneObject& copy =
        Engine::Instantiate(*record->car, data.playerSpawnPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The player's car never senses obstacles, whatever its template says.
    if (auto* sensor = copy.GetComponent<AICarRaycastView>()) sensor->SetEnabled(false);
    car.transform = &copy.GetTransform();
    car.carController = copy.GetComponent<Engine::CarController>();
    car.rigidbody = copy.GetComponent<Engine::RigidBody>();
    car.carBomb = copy.GetComponent<CarBombView>();
    car.carView = copy.GetComponent<CarView>();
    if (Engine::CarController* controller = car.carController) {
        controller->SetCanControl(false);
        controller->ResetInputRecord();
        controller->Repair();
        // Holds the car during the countdown; StartEngineSystem sets it back to 0.
        controller->OwnInputs().handbrake = 1.0f;
        controller->StartEngine();
        controller->MakeActivePlayerVehicle();
    } else {
        Engine::Log::Error("PlayerInitSystem: car template '{}' has no car controller; it cannot be driven",
                           record->car->Name());
    }
    if (auto* checker = copy.GetComponent<CollisionCheckerView>()) checker->SetWorld(&world);
}

}
