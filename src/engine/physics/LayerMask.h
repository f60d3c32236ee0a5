#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Korvan::Engine {

// A set of layers, one bit per layer.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    // Every layer that ordinary casts hit: all but "Ignore Raycast" (layer 2).
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << 2)}; }
    static constexpr LayerMask Of(int layer) { return {1u << (static_cast<unsigned>(layer) & 31u)}; }
    // Layers by name; an unknown name is logged and adds nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr LayerMask operator|(LayerMask other) const { return {value | other.value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// True when bit (layer mod 32) is set in the mask.
constexpr bool Contains(LayerMask mask, int layer) {
    return (mask.value | (1u << (static_cast<unsigned>(layer) & 31u))) == mask.value;
}

}
