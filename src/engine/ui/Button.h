#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Korvan::Engine {

// A push button: onPointerDown when a pointer goes down on it, onPointerUp when that pointer
// lifts, and onClick when it lifts over the button again.
class Button final : public BehaviourOf<Button, Selectable>, public IPointerClickHandler {
public:
    Signal<> onClick;
    Signal<> onPointerDown;
    Signal<> onPointerUp;
    std::string clickClip = "click";  // played on each click; empty for a silent button
    float clickVolume = 0.6f;

    Button() = default;
    // A copy starts with no listeners: they belong to whoever connected them to the original.

    // Some pointer is holding it down.
    bool IsPressed() const { return pressed_ > 0; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnDisable() override { pressed_ = 0; }
    static void Fields(auto& field) {
        field(&Self::clickClip);
        field(&Self::clickVolume);
    }
    void Inspect(Readout& out) const override;

private:
    int pressed_ = 0;  // pointers down on it
};

}
