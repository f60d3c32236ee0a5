#pragma once
#include "game/frame/Ecs.h"

#include <glm/vec3.hpp>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene::Systems {

// The endless road: lays copies of the road templates end to end along +z at start, then every
// frame moves each piece the player has left far enough behind to the front end.
class RoadPoolSystem final : public IInitSystem, public IRunSystem {
public:
    void Init(Systems& systems) override;
    void Run(Systems& systems) override;

    // Size of the world box around every active renderer of reference and of its active
    // descendants; zero, with an error line, when there is none.
    static glm::vec3 GetSize(const Engine::SceneObject& reference);

private:
    // Consecutive pieces overlap by this much so that no seam opens between them.
    static constexpr float _sizeError = 0.1f;  // m
};

}
