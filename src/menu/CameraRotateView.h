#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::MenuScene {

// Keeps the menu camera circling the stage: it looks at the target and moves sideways along its
// own right axis at 1 unit a second, on the circle it started on: the same radius about the
// target and the same height (a straight step sideways alone would carry it further out with every
// frame).
class CameraRotateView final : public Engine::BehaviourOf<CameraRotateView> {
public:
    static constexpr float kSpeed = 1.0f;  // world units a second of scaled time

    Engine::Transform* _target = nullptr;

    static void Fields(auto& field) { field(&Self::_target); }
    void Start() override;
    void Update() override;

private:
    float _radius = -1.0f;  // m from the target's vertical, as it started; < 0 before the start
    float _height = 0.0f;   // m above the target, as it started
};

}
