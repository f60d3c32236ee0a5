/*
 * Reports an image's sprite name, left out when there is none, ahead of the common widget fields.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Widgets.h"

namespace Korvan::Engine {

void Image::Inspect(Readout& out) const {
    if (!sprite.empty()) out.Add("sprite", sprite);
    Widgets::AddCommon(out, *this);
}

}
