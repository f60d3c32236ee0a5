#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/input/IPointerHandler.h"

namespace Korvan::Engine {

// A widget the player acts on (button, toggle, slider). It takes pointer downs and ups; a kind
// that has nothing to do on them leaves them empty.
class Selectable : public Behaviour, public IPointerHandler {
public:
    bool interactable = true;

    // Its own flag and every canvas group above it allow it.
    bool IsInteractable() const;

    void OnPointerDown() override {}
    void OnPointerUp() override {}

    static void SharedFields(auto& field) { field(&Selectable::interactable); }

protected:
    Selectable() = default;
    // "interactable" and the common widget fields.
    void InspectSelectable(Readout& out) const;
};

}
