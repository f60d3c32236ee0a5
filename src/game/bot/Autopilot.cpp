#include "game/bot/Autopilot.h"

#include "engine/core/Log.h"
#include "engine/ecs/World.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/player/JoystickView.h"
#include "game/rules/BombAttackSystem.h"
#include "game/traffic/RoadLineView.h"

#include <algorithm>

namespace Korvan::GameScene::Bot {

using namespace Components;

namespace {
constexpr float kBombMarginKmh = 20.0f;
}

void Autopilot::Update() {
    if (!Connect() || !Look()) return;
    _stick = driver.Decide(_sight);
    _joystick->SetDeflection(_stick);
}

bool Autopilot::Connect() {
    if (_startup && _joystick) return true;
    // The run starts in the first frame; until then there is nothing to look at.
    for (Engine::SceneObject* object : Engine::SceneManager::Instance().FindObjects("Startup")) {
        if (auto* startup = object->GetComponent<Startup>(); startup && startup->GetWorld()) _startup = startup;
    }
    if (!_startup) return false;
    const Data::SceneData* data = _startup->GetSceneData();
    // At the usual cruise the bomb drains all the way: keep clear of its speed, with room to brake.
    if (data && data->gameType == Data::GameType::BombAttack) {
        driver.SetCruiseKmh(std::max(driver.CruiseKmh(), Systems::BombAttackSystem::_safeSpeed + kBombMarginKmh));
    }
    // The widget the joystick view reads, as a thumb would touch it.
    _joystick = data && data->joystickView
                    ? data->joystickView->GetSceneObject().GetComponent<Engine::OnScreenJoystick>()
                    : nullptr;
    if (!_joystick) {
        // Without a stick there is no way to play: say so once and stand aside.
        Engine::Log::Error("autopilot: the game scene has no on-screen joystick; the autopilot does not drive");
        SetEnabled(false);
        return false;
    }
    return true;
}

bool Autopilot::Look() {
    Engine::World& world = *_startup->GetWorld();
    const Data::SceneData& data = *_startup->GetSceneData();

    bool seesItself = false;
    auto& cars = world.GetPool<CarComponent>();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    for (int entity : world.Filter<PlayerComponent, CarComponent>()) {
        const CarComponent& car = cars.Get(entity);
        _sight.position = car.transform->Position();
        _sight.velocity = car.rigidbody->Velocity();
        _sight.speedKmh = infos.Has(entity) ? infos.Get(entity).speed : 0.0f;
        seesItself = true;
    }
    if (!seesItself) return false;

    _sight.laneCount = std::min(static_cast<int>(data.roadLines.size()), TrafficSight::kMaxLanes);
    for (int lane = 0; lane < _sight.laneCount; ++lane) {
        _sight.laneX[lane] = data.roadLines[lane]->position;
        _sight.laneOncoming[lane] = data.gameType == Data::GameType::TwoWay && data.roadLines[lane]->side % 2 != 0;
    }

    // Counted in a local: stores into the sight would otherwise make the count be read back
    // from memory for every car.
    int count = 0;
    auto& traffic = world.GetPool<TrafficCarComponent>();
    for (int entity : world.Filter<TrafficCarComponent>()) {
        if (count == TrafficSight::kMaxCars) break;
        const TrafficCarComponent& car = traffic.Get(entity);
        _sight.carPosition[count] = car.transform->Position();
        _sight.carVelocity[count] = car.rigidbody->Velocity();
        ++count;
    }
    _sight.carCount = count;
    return true;
}

void Autopilot::Inspect(Engine::Readout& out) const {
    out.Add("targetLane", driver.TargetLane());
    out.Add("offset", driver.Offset());
    out.Add("stickX", _stick.x);
    out.Add("stickY", _stick.y);
}

}
