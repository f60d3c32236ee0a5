/*
 * Reports this group's own settings, without those of the groups above.
 */
#include "engine/ui/CanvasGroup.h"

namespace Korvan::Engine {

void CanvasGroup::Inspect(Readout& out) const {
    out.Add("alpha", alpha);
    out.Add("interactable", interactable);
    out.Add("blocksRaycasts", blocksRaycasts);
}

}
