#pragma once
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The 32 named layers every scene object sits on. Content names the layers it uses; a layer
// without a name is still usable by its number.
class Layers final {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;  // left out of LayerMask::DefaultRaycastLayers()

    // Out-of-range layers are refused with a log line.
    static void SetName(int layer, std::string_view name);
    // "" for a layer without a name or out of range.
    static const std::string& Name(int layer);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    // Back to the two built-in names (tests).
    static void Reset();
};

}
