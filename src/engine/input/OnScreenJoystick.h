#pragma once
#include "engine/input/IPointerHandler.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/IPointerDragHandler.h"

#include <glm/vec2.hpp>

namespace Korvan::Engine {

// The on-screen thumb stick: how far it is pushed, each axis normalised to -1..1 (x right,
// y up). A pointer pressed on its widget drags it: the offset from the widget's centre over half
// its smaller side, kept inside the unit circle; headless, the console's `joystick X Y` sets it too.
// Letting go, or the widget going out of sight, centres it.
class OnScreenJoystick final : public BehaviourOf<OnScreenJoystick>, public IPointerHandler, public IPointerDragHandler {
public:
    glm::vec2 Deflection() const { return deflection_; }
    // Clamps each axis to -1..1; an axis that is not a number counts as 0, with a warning line.
    void SetDeflection(glm::vec2 deflection);
    void Release() { deflection_ = glm::vec2(0.0f); }

    void OnDisable() override { Release(); }
    void OnPointerDown() override {}
    void OnPointerUp() override { Release(); }
    void OnPointerDrag(const PointerEvent& event) override;
    static void Fields(auto&) {}
    void Inspect(Readout& out) const override;

private:
    glm::vec2 deflection_{0.0f};
};

}
