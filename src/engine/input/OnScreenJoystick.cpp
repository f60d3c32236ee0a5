/*
 * Turns a drag on the widget into a stick deflection and lists the result in a readout.
 * OnPointerDrag works out the pointer's offset from the centre and passes it to SetDeflection,
 * which checks each axis before storing it.
 */
#include "engine/input/OnScreenJoystick.h"

#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void OnScreenJoystick::SetDeflection(glm::vec2 deflection) {
    for (int axis = 0; axis < 2; ++axis) {
        float& value = deflection[axis];
        // Caught before the clamp, because std::clamp hands a NaN back unchanged.
        if (std::isnan(value)) {
            Log::Warn("OnScreenJoystick: a deflection that is not a number; that axis is centred");
            value = 0.0f;
        }
        value = std::clamp(value, -1.0f, 1.0f);
    }
    deflection_ = deflection;
}

void OnScreenJoystick::OnPointerDrag(const PointerEvent& event) {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Rect area = rect->ScreenRect();
    const float radius = std::min(area.width, area.height) * 0.5f;
    if (radius <= 0.0f) return;
    // Screen y grows downward; the stick's y is up.
    glm::vec2 pushed = (event.position - area.Center()) / radius;
    pushed.y = -pushed.y;
    const float length = glm::length(pushed);
    // Scaled as a whole to keep the direction: (3, 4) becomes (0.6, 0.8), where the clamp alone
    // would give (1, 1).
    if (length > 1.0f) pushed /= length;
    SetDeflection(pushed);
}

void OnScreenJoystick::Inspect(Readout& out) const {
    out.Add("x", deflection_.x);
    out.Add("y", deflection_.y);
}

}
