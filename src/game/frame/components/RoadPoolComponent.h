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
    float length;                     // m, the whole pool laid end to end
    // In a duel whose cars are too far apart for one stretch of road, the pool lays two: the rear
    // car's ends where its next piece goes, the front car's ends at lastPosition.
    bool split;
    glm::vec3 rearPosition;           // m, while split: where the rear stretch's next piece goes
};

}
