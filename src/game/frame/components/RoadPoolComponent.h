#pragma once
#include "game/frame/components/RoadInfo.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene::Components {

// The endless road, one entity.
struct RoadPoolComponent {
    int poolSize;                     // never written or read
    Engine::SceneObject* rootItem;    // parent of all road pieces
    std::vector<RoadInfo> poolItems;  // in laying order
    glm::vec3 lastPosition;           // m, where the next piece's origin goes
    float moveDistance;               // m, recycle distance
};

}
