/*
 * Keeps one table of layer names for the whole program, indexed by layer number and searched in
 * order for the reverse lookup.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace Korvan::Engine {

namespace {
// Built on first use, so static initialisers elsewhere can already use it.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        return n;
    }();
    return names;
}
}

void Layers::SetName(int layer, std::string_view name) {
    if (!IsValid(layer)) {
        Log::Error("layer {} is out of range 0..31; name \"{}\" ignored", layer, name);
        return;
    }
    Names()[layer] = std::string(name);
}

const std::string& Layers::Name(int layer) {
    static const std::string empty;
    return IsValid(layer) ? Names()[layer] : empty;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (Names()[i] == name) return i;
    }
    // With duplicate names the lowest layer has already won.
    return -1;
}

void Layers::Reset() {
    for (auto& n : Names()) n.clear();
    Names()[kDefault] = "Default";
    Names()[kIgnoreRaycast] = "Ignore Raycast";
}

}
