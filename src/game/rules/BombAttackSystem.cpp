/*
 * Drives the bomb gauge and its visuals for cars whose run is neither counting down nor over. The
 * clock it reads, timeLeft, is counted upwards by GameplayInfoSystem. An empty gauge adds a
 * GameOverComponent, which takes the car out of this system's filter and leaves the rest to
 * GameOverSystem and RunEndBrakeSystem.
 */
#include "game/rules/BombAttackSystem.h"

#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CollisionComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/rules/CarBombView.h"

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Systems {

namespace {
void SetActive(Engine::SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}
}

void BombAttackSystem::Run(Systems& systems) {
    if (systems.GetShared<SceneData>().gameType != GameType::BombAttack) return;
    auto& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    auto& infos = world.GetPool<GameplayInfoComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    // Counted once for the whole world, so every car in the loop is charged for the same
    // collisions.
    const int collisions = world.Filter<CollisionComponent>().Count();
    for (int entity :
         world.Filter<CarComponent, GameplayInfoComponent>().Exc<GameOverComponent, CountDownComponent>()) {
        const CarComponent& car = cars.Get(entity);
        GameplayInfoComponent& info = infos.Get(entity);
        CarBombView* bomb = car.carBomb;
        if (bomb) {
            SetActive(bomb->bombContainer, true);
            // One-second phases: on in the even seconds, off in the odd ones.
            const auto seconds = static_cast<long long>(std::trunc(info.timeLeft));
            SetActive(bomb->bombLight, seconds % 2 == 0);
        }
        if (info.timeLeft < _graceTime) continue;

        // Without a controller the speed counts as 0, so the gauge drains.
        const float speed = car.carController ? car.carController->SpeedKmh() : 0.0f;
        info.bomb = NextBomb(info.bomb, collisions, speed, Engine::Time::DeltaTime());
        if (info.bomb > 0.0f) continue;

        if (bomb) SetActive(bomb->bombExplosion, true);
        GameOverComponent& gameOver = gameOvers.Add(entity);
        gameOver.canContinue = false;
        gameOver.isWin.reset();
        gameOver.time = _explosionDelay;
    }
}

// Two collisions on a gauge of 0.5 at 120 km/h over 0.02 s give 0.5 - 0.6 + 0.001 = -0.099,
// clamped to 0: explosion. A clamp between the two steps would leave 0.001 and spare the car.
float BombAttackSystem::NextBomb(float bomb, int collisions, float speedKmh, float deltaTime) {
    for (int i = 0; i < collisions; ++i) bomb -= _collisionCost;
    bomb += (speedKmh < _safeSpeed ? -_rate : _rate) * deltaTime;
    return std::clamp(bomb, 0.0f, 1.0f);
}

}
