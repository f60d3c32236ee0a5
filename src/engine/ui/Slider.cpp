/*
 * Keeps a number inside a range and stretches the fill to match. Pointer drags, range changes and
 * direct sets all end in SetValueWithoutNotify, which settles the value, stores it and redraws the
 * fill; SetValue adds the signal on top.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        Log::Error("slider {}: range {}..{} refused, it stays {}..{}", GetSceneObject().Name(), min, max, min_, max_);
        return;
    }
    min_ = min;
    max_ = std::max(min, max);
    // Set again under the new limits, which may move it and emit onValueChanged; the fill is
    // redrawn even if the value stays.
    SetValue(value_);
}

bool Slider::Settle(float& value) const {
    if (std::isnan(value)) return false;
    if (wholeNumbers) value = std::round(value);
    // Clamped after rounding, so the result is inside the range even when rounding steps past an
    // end.
    value = std::clamp(value, min_, max_);
    return true;
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compares what was stored, not what was asked for: a refused value, or one clamped back to
    // the old, emits nothing.
    if (value_ != before) onValueChanged.Emit(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    if (!Settle(value)) {
        Log::Error("slider {}: value {} refused, it stays {}", GetSceneObject().Name(), value, value_);
        return;
    }
    value_ = value;
    UpdateFill();
}

// A range of no width gives 0 instead of dividing by zero. In 10..30 a value of 15 gives 0.25.
float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetFromPointer(const PointerEvent& event) {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Rect area = rect->ScreenRect();
    if (area.width <= 0.0f) return;
    // Along the track as it is drawn, should the slider be turned.
    const float t = std::clamp((rect->FromScreen(event.position).x - area.x) / area.width, 0.0f, 1.0f);
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::UpdateFill() {
    if (!fill) return;
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {NormalizedValue(), 1.0f};
    fill->anchoredPosition = {0.0f, 0.0f};
    fill->sizeDelta = {0.0f, 0.0f};
}

void Slider::Inspect(Readout& out) const {
    InspectSelectable(out);
}

}
