/*
 * Joins a widget's own flag with its canvas groups, and reports that joint answer rather than the
 * bare flag.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

bool Selectable::IsInteractable() const { return interactable && Widgets::GroupsInteractable(GetSceneObject()); }

void Selectable::InspectSelectable(Readout& out) const {
    Widgets::AddCommon(out, *this);
    out.Add("interactable", IsInteractable());
}

}
