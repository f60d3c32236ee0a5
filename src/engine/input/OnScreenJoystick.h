#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec2.hpp>

namespace Korvan::Engine {

// The on-screen thumb stick: how far it is pushed, each axis normalised to -1..1 (x right,
// y up). Pointer dragging feeds SetDeflection; headless, the console's `joystick X Y` does.
// Letting go, or the widget going out of sight, centres it.
class OnScreenJoystick final : public BehaviourOf<OnScreenJoystick> {
public:
    glm::vec2 Deflection() const { return deflection_; }
    // Clamps each axis to -1..1; an axis that is not a number counts as 0, with a warning line.
    void SetDeflection(glm::vec2 deflection);
    void Release() { deflection_ = glm::vec2(0.0f); }

    void OnDisable() override { Release(); }
    void Inspect(Inspection& out) const override;

private:
    glm::vec2 deflection_{0.0f};
};

}
