/*
 * Turns layer names into one bit mask through the name table kept in Layers.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace Korvan::Engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Error("no layer is named \"{}\"; left out of the mask", name);
            // Of(-1) would wrap to bit 31 and add layer 31.
            continue;
        }
        mask = mask | Of(layer);
    }
    return mask;
}

}
