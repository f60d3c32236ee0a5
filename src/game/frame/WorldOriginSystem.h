#pragma once
#include "game/frame/Ecs.h"

#include <optional>

namespace Korvan::GameScene::Systems {

// Keeps the player near the world's origin on an endless road: once the car is kShiftAt along
// +z, the whole world (objects, bodies, and the world positions the components keep) moves back
// by a whole number of kShift. A float position keeps a millimetre up to 16 km; at 1,000 km it
// keeps 6 cm, and the picture, the wheels and the traffic placed from its positions would step by
// that much. Runs first in the update group, so that every later system sees the moved world.
class WorldOriginSystem final : public IInitSystem, public IRunSystem {
public:
    // Makes the filters a move walks: the first move comes kilometres into a run.
    void Init(Systems& systems) override;
    static constexpr float kShiftAt = 12288.0f;  // m along +z
    static constexpr float kShift = 8192.0f;     // m, a power of two: positions move exactly

    void Run(Systems& systems) override;

    // The move (m along z, 0 or negative) that brings a car at z back under kShiftAt; nothing
    // for a car that is not there yet or whose position went bad.
    static std::optional<float> ShiftFor(float z);
    // The components' own world positions, moved by dz along z.
    static void ShiftComponents(World& world, float dz);
};

}
