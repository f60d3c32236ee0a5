/*
 * A label reports only the common widget fields, not its string.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

void Text::Inspect(Readout& out) const {
    Widgets::AddCommon(out, *this);
}

}
