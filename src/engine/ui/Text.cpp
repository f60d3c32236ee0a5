#include "engine/ui/Text.h"

#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

void Text::Inspect(Readout& out) const {
    out.Add("text", text_);
    Widgets::AddCommon(out, *this);
}

}
