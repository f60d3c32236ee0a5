#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::GameScene {

// On a road piece: shows the centre line that suits the run when the piece appears, a dashed
// white one between lanes of one direction, a solid double yellow one between the two directions
// of the two-way road. The run's type is known only once the scene starts, after it is built.
class RoadMarkings final : public Engine::BehaviourOf<RoadMarkings> {
public:
    void Awake() override;
    static void Fields(auto& field) {
        field(&Self::oneWayLine);
        field(&Self::twoWayLine);
    }

    Engine::SceneObject* oneWayLine = nullptr;
    Engine::SceneObject* twoWayLine = nullptr;
};

}
