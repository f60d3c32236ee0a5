/*
 * Builds the duel's rival once at init: it finds the car record, creates the entity with its
 * components, places and paints the copy, then readies the controller and sensor. PlayerInitSystem
 * has to run first, because the paint is chosen against the player's car. AICarMoveSystem later
 * reads the stored sensor and drives the controller.
 */
#include "game/rival/AICarInitSystem.h"

#include "common/stores/CarSettings.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/RespawnComponent.h"
#include "game/rival/AICarRaycastView.h"
#include "game/rival/RivalPaint.h"
#include "game/traffic/CollisionCheckerView.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvan::GameScene::Systems {

namespace {

// The rival's car record; a bad id falls back to the first car of the catalogue.
const Common::Stores::Impls::Car* FindRivalCar(int id) {
    auto& carSettings = Common::Stores::Storage::Instance().CarSettings();
    const auto found = carSettings.Cars().find(id);
    if (found != carSettings.Cars().end()) return found->second;
    // An empty catalogue gives null, which Init reports before it gives up on the rival.
    if (carSettings.GetCars().empty()) return nullptr;
    const auto& first = carSettings.GetCars().front();
    Engine::Log::Warn("rival car {} is not in the catalogue; the rival drives car {}", id, first.id);
    return &first;
}

// The paint of the player's car, spawned before the rival; grey when there is none to see.
glm::vec4 PlayerPaint(World& world) {
    auto& cars = world.GetPool<CarComponent>();
    for (int entity : world.Filter<CarComponent, PlayerComponent>()) {
        const CarComponent& car = cars.Get(entity);
        if (!car.transform) continue;
        // A car whose paint cannot be read is passed over, and the grey below stands in for it.
        if (const auto paint = RivalPaint::Of(car.transform->GetSceneObject())) return *paint;
    }
    return {0.5f, 0.5f, 0.5f, 1.0f};
}

}

void AICarInitSystem::Init(Systems& systems) {
    const SceneData& data = systems.GetShared<SceneData>();
    if (data.gameType != GameType::Multiplayer) return;
    auto& world = systems.GetWorld();

    const Common::Stores::Impls::Car* record = FindRivalCar(data.aiSelectedId);
    // Checked before the entity is made, so a failed spawn leaves nothing half built for the other
    // systems to find.
    if (!record || !record->car) {
        Engine::Log::Error("rival car {} has no template; the duel runs without a rival", data.aiSelectedId);
        return;
    }

    const int entity = world.NewEntity();
    AICarComponent& rival = world.GetPool<AICarComponent>().Add(entity);
    CarComponent& car = world.GetPool<CarComponent>().Add(entity);
    // AICarMoveSystem writes the rival's respawn reference into this entry.
    world.GetPool<RespawnComponent>().Add(entity);

    Engine::SceneObject& copy = Engine::Instantiate(*record->car, data.aiSpawnPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* checker = copy.GetComponent<CollisionCheckerView>()) checker->SetWorld(&world);
    // The rival often drives the player's own model: it wears a paint of its own.
    RivalPaint::Apply(copy, RivalPaint::Choose(PlayerPaint(world)));

    car.transform = &copy.GetTransform();
    car.carController = copy.GetComponent<Engine::CarController>();
    car.rigidbody = copy.GetComponent<Engine::RigidBody>();

    Engine::CarController& controller = *car.carController;
    controller.SetCanControl(false);
    // The rival's inputs come from AICarMoveSystem, which writes them straight into OwnInputs.
    controller.SetExternallyDriven(true);
    controller.ResetInputRecord();
    controller.Repair();
    controller.StartEngine();
    // Holds the rival through the countdown. StartEngineSystem clears it, and from then on the
    // sensor's handbrake value replaces it on each step.
    controller.OwnInputs().handbrake = 1.0f;
    // Scales the copy's own volumes, so differences between car models remain: a volume of 0.5
    // becomes 0.1.
    controller.SetIdleEngineVolume(controller.IdleEngineVolume() * _engineVolumeScale);
    controller.SetMaxEngineVolume(controller.MaxEngineVolume() * _engineVolumeScale);

    AICarRaycastView* sensor = copy.GetComponent<AICarRaycastView>();
    // The sensor is switched on explicitly here, while PlayerInitSystem switches it off on the
    // player's copy of what may be the same template.
    if (sensor) sensor->SetEnabled(true);
    // May be null; AICarMoveSystem then feeds the controller a default AIInput.
    rival.raycastView = sensor;
}

}
