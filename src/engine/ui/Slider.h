#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/IPointerDragHandler.h"
#include "engine/ui/Selectable.h"

namespace Korvan::Engine {

class RectTransform;

// A value between a minimum and a maximum, left to right. Pressing or dragging on it sets the
// value from the pointer's x. fill, when set, is stretched from the left edge to the value.
class Slider final : public BehaviourOf<Slider, Selectable>, public IPointerDragHandler {
public:
    Signal<float> onValueChanged;
    RectTransform* fill = nullptr;
    bool wholeNumbers = false;

    Slider() = default;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // A maximum below the minimum is raised to it; the value is clamped into the new range.
    void SetRange(float min, float max);
    float Value() const { return value_; }
    // Clamped into the range (rounded with wholeNumbers); emits onValueChanged when it changes.
    // A value that is not a number is refused with an error line.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    void Awake() override { UpdateFill(); }
    void OnPointerDrag(const PointerEvent& event) override { SetFromPointer(event); }
    static void Fields(auto& field) {
        field(&Self::fill);
        field(&Self::wholeNumbers);
        field(&Self::value_, "value");
        field(&Self::min_, "min");
        field(&Self::max_, "max");
    }
    void Inspect(Readout& out) const override;

private:
    // The value the slider would take; false for a value that is not a number.
    bool Settle(float& value) const;
    void SetFromPointer(const PointerEvent& event);
    void UpdateFill();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}
