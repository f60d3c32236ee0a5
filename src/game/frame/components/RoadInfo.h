#pragma once
#include <glm/vec3.hpp>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene::Components {

// One piece of the road pool (not a component).
struct RoadInfo {
    Engine::SceneObject* road;
    glm::vec3 size;  // m, the piece's measured size
};

}
