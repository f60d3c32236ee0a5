#pragma once
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Korvan::Engine {

// A filled rectangle, tinted by color; the painter looks the sprite up by name (none: plain colour).
class Image final : public BehaviourOf<Image, Graphic> {
public:
    std::string sprite;

    static void Fields(auto& field) { field(&Self::sprite); }
    void Inspect(Readout& out) const override;
};

}
