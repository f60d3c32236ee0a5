/*
 * Brakes the losing car after a bomb attack or a duel, and leaves other game types alone. It acts
 * on the GameOverComponent that BombAttackSystem or MultiplayerSystem adds, and repeats the stop
 * on each run for as long as the player keeps that component.
 */
#include "game/rules/RunEndBrakeSystem.h"

#include "engine/ecs/World.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/AICarComponent.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/PlayerComponent.h"

namespace Korvan::GameScene::Systems {

void RunEndBrakeSystem::Run(Systems& systems) {
    const GameType type = systems.GetShared<SceneData>().gameType;
    if (type != GameType::BombAttack && type != GameType::Multiplayer) return;
    World& world = systems.GetWorld();
    auto& cars = world.GetPool<CarComponent>();
    auto& gameOvers = world.GetPool<GameOverComponent>();
    for (int player : world.Filter<CarComponent, PlayerComponent, GameOverComponent>()) {
        if (type == GameType::BombAttack) {
            // A bomb run ends only by the explosion.
            if (Engine::CarController* controller = cars.Get(player).carController) Halt(*controller);
            continue;
        }
        const std::optional<bool>& isWin = gameOvers.Get(player).isWin;
        // No verdict means no loser to brake.
        if (!isWin.has_value()) continue;
        if (!*isWin) {
            if (Engine::CarController* controller = cars.Get(player).carController) Halt(*controller);
            continue;
        }
        // The player won, so the rival cars are halted and the player's own inputs stay untouched.
        for (int rival : world.Filter<CarComponent, AICarComponent>()) {
            if (Engine::CarController* controller = cars.Get(rival).carController) Halt(*controller);
        }
    }
}

// Both input sets get the same full-brake values, so neither keeps an earlier throttle or steering
// command.
void RunEndBrakeSystem::Halt(Engine::CarController& carController) {
    carController.StopEngine();
    // Straight on and no handbrake: a locked rear would spin the car out of its lane.
    const Engine::CarInputs stop{.throttle = 0.0f, .brake = 1.0f, .steering = 0.0f, .handbrake = 0.0f, .boost = 0.0f};
    carController.InputRecord() = stop;
    carController.OwnInputs() = stop;
}

}
