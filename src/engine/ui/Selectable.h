#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/IPointerHandler.h"

namespace Korvan::Engine {

// A widget the player acts on (button, toggle, slider).
class Selectable : public Behaviour, public IPointerHandler {
public:
    bool interactable = true;

    // Its own flag and every canvas group above it allow it.
    bool IsInteractable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    // "interactable" and the common widget fields.
    void InspectSelectable(Inspection& out) const;
};

}
