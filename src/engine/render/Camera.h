#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {

// A view into the scene from its object's placement, looking along the object's forward (+z).
// Headless it is only data; the renderer draws through it.
class Camera final : public BehaviourOf<Camera> {
public:
    float fieldOfView = 60.0f;      // degrees, vertical
    float nearClipPlane = 0.3f;     // m
    float farClipPlane = 1000.0f;   // m

    void Inspect(Inspection& out) const override;
};

}
