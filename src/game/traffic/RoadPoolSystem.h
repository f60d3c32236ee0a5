#pragma once
#include "game/frame/Ecs.h"

#include <glm/vec3.hpp>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene::Components {
struct RoadPoolComponent;
}

namespace Korvan::GameScene::Systems {

// The endless road: lays copies of the road templates end to end along +z at start, then every
// frame moves each piece the driven cars have left far enough behind to the front end. In a duel
// the road lies under both cars: a piece moves only once both have left it, and when the front
// car draws so far ahead that one stretch cannot hold both, the pool splits into a stretch under
// each car until the rear one catches up again.
class RoadPoolSystem final : public IInitSystem, public IRunSystem {
public:
    void Init(Systems& systems) override;
    void Run(Systems& systems) override;

    // One frame's recycling for the rearmost and the frontmost driven car (the same with one car).
    static void Recycle(Components::RoadPoolComponent& pool, glm::vec3 rear, glm::vec3 front);

    // Size of the world box around every active renderer of reference and of its active
    // descendants; zero, with an error line, when there is none.
    static glm::vec3 GetSize(const Engine::SceneObject& reference);

private:
    // Consecutive pieces overlap by this much so that no seam opens between them.
    static constexpr float _sizeError = 0.1f;  // m
    // Within this the rear stretch's end meets the front one's start and the two join.
    static constexpr float kJoinTolerance = 1.0f;  // m

    // Splits a joined pool when the front car runs short of road, if both cars keep some.
    static void Split(Components::RoadPoolComponent& pool, glm::vec3 rear, glm::vec3 front);
    // m of road ahead of the front car below which the pool splits.
    static float SplitLead(const Components::RoadPoolComponent& pool);
};

}
