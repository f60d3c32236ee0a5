#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene {

// Marks one lane of the road. The scene lists the lanes by increasing x, so a lane's neighbour
// on the right is the next index.
class RoadLineView final : public Engine::BehaviourOf<RoadLineView> {
public:
    // Takes the lane's centre from where the marker stands.
    void Awake() override;
    static void Fields(auto& field) {
        field(&Self::position, "position");
        field(&Self::side, "side");
    }

    float position = 0.0f;  // m, the lane's centre on x; set when the view is created
    int side = 0;           // set in the scene; in the two-way type odd is oncoming, even runs with the player
};

}
