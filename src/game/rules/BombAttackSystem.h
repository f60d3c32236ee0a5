#pragma once
#include "game/frame/Ecs.h"

namespace Korvan::GameScene::Systems {

// The bomb attack: shows the bomb and blinks its light, then after a grace period drains the
// gauge below 100 km/h and on every collision, refills it above, and blows the bomb up when it is
// empty.
class BombAttackSystem final : public IRunSystem {
public:
    static constexpr float _graceTime = 5.0f;        // s of scene time before the gauge moves
    static constexpr float _collisionCost = 0.3f;    // of the gauge, per collision
    static constexpr float _safeSpeed = 100.0f;      // km/h; slower drains, this or faster refills
    static constexpr float _rate = 0.05f;            // of the gauge per second
    static constexpr float _explosionDelay = 2.0f;   // s from the explosion to the game-over screen

    void Run(Systems& systems) override;

    // The gauge after one frame; collisions are taken before the speed change, one clamp after both.
    static float NextBomb(float bomb, int collisions, float speedKmh, float deltaTime);
};

}
