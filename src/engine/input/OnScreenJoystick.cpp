#include "engine/input/OnScreenJoystick.h"

#include "engine/core/Log.h"
#include "engine/scene/Inspection.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void OnScreenJoystick::SetDeflection(glm::vec2 deflection) {
    for (int axis = 0; axis < 2; ++axis) {
        float& value = deflection[axis];
        if (std::isnan(value)) {
            Log::Warn("OnScreenJoystick: a deflection that is not a number; that axis is centred");
            value = 0.0f;
        }
        value = std::clamp(value, -1.0f, 1.0f);
    }
    deflection_ = deflection;
}

void OnScreenJoystick::Inspect(Inspection& out) const {
    out.Add("x", deflection_.x);
    out.Add("y", deflection_.y);
}

}
