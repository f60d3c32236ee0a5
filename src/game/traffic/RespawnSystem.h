#pragma once
#include "game/frame/Ecs.h"

#include <glm/vec3.hpp>

namespace Korvan::GameScene::Components {
struct CarComponent;
struct RespawnComponent;
}

namespace Korvan::GameScene::Systems {

// Puts a driven car back on the road when it is stuck, has left the road, or a respawn was asked
// for: on the centre line, 10 m further along, launched forward.
class RespawnSystem final : public IRunSystem {
public:
    static constexpr float _warmUpTime = 2.0f;      // s after the countdown before anything is judged
    static constexpr float _minSpeed = 15.0f;       // km/h; slower counts as stuck
    static constexpr float _maxOffset = 10.0f;      // m, |x| and |y| of a car still on the road
    static constexpr float _patience = 1.0f;        // s stuck or off the road before the respawn
    static constexpr float _respawnAhead = 10.0f;   // m beyond the reference z
    static constexpr float _respawnHeight = 2.0f;   // m
    static constexpr float _launchSpeed = 20.0f;    // m/s along +z

    // What the examination of one car decided.
    enum class Verdict {
        EndPass,  // still warming up or waiting out its patience: no later car is examined this frame
        Healthy,  // on the road and moving: go on to the next car
        Respawn,  // put it back now, then go on to the next car
    };

    void Run(Systems& systems) override;

    // Advances the car's counters by a frame of deltaTime (s) and judges it.
    static Verdict Examine(RespawnComponent& respawn, float speedKmh, glm::vec3 position, float deltaTime);
    // Where a respawned car goes: on the centre line, beyond the reference z (the written one, or
    // the car's own when none is written).
    static glm::vec3 RespawnPoint(const RespawnComponent& respawn, glm::vec3 carPosition);
    static void Respawn(CarComponent& car, RespawnComponent& respawn);
};

}
