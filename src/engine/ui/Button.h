#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace Korvan::Engine {

// A push button: onPointerDown when a pointer goes down on it, onPointerUp when that pointer
// lifts, and onClick when it lifts over the button again.
class Button final : public BehaviourOf<Button, Selectable>, public IPointerClickHandler {
public:
    Signal<> onClick;
    Signal<> onPointerDown;
    Signal<> onPointerUp;

    Button() = default;
    // A copy starts with no listeners: they belong to whoever connected them to the original.
    Button(const Button& other) : BehaviourOf(other) {}

    // Some pointer is holding it down.
    bool IsPressed() const { return pressed_ > 0; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnDisable() override { pressed_ = 0; }
    void Inspect(Readout& out) const override;

private:
    int pressed_ = 0;  // pointers down on it
};

}
