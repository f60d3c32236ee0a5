/*
 * Stores the state and updates the checkmark before onValueChanged is emitted, so listeners find
 * both current; setting the state it already has does nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->SetEnabled(isOn_);
}

void Toggle::Inspect(Readout& out) const {
    InspectSelectable(out);
}

}
