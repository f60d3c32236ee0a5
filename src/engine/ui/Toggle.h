#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace Korvan::Engine {

class Graphic;

// An on/off switch: a click flips it. checkmark, when set, is enabled exactly while it is on.
class Toggle final : public BehaviourOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;
    Graphic* checkmark = nullptr;

    Toggle() = default;

    bool IsOn() const { return isOn_; }
    // Emits onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { ShowCheckmark(); }
    void OnPointerClick() override { SetIsOn(!isOn_); }
    static void Fields(auto& field) {
        field(&Self::checkmark);
        field(&Self::isOn_, "value");
    }
    void Inspect(Readout& out) const override;

private:
    void ShowCheckmark();

    bool isOn_ = false;
};

}
