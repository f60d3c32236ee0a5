#pragma once
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// Pictures by name for the UI's images (icons, wheel segments, button faces), made in code by the
// content at load. Plain memory, so it exists headless; the painter copies new ones into its atlas.
class Sprites final {
public:
    // Replaces a picture of the same name; an empty picture is refused with an error line.
    static void Add(std::string name, PixelImage picture);
    static const PixelImage* Find(std::string_view name);
    static const std::map<std::string, PixelImage, std::less<>>& All() { return pictures_; }
    // Moves on every Add, so a painter knows when to look again.
    static std::uint64_t Revision() { return revision_; }
    static void Clear();

private:
    static inline std::map<std::string, PixelImage, std::less<>> pictures_;
    static inline std::uint64_t revision_ = 0;
};

}
