#pragma once
#include "engine/render/PixelImage.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Korvan::Engine {

// Where a picture sits in the atlas, in 0..1 texture coordinates (v grows downward).
struct AtlasRegion {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    int width = 0;   // px
    int height = 0;  // px
    bool Valid() const { return width > 0 && height > 0; }
};

// One RGBA picture that holds the UI's glyphs, icons and a white block, so that text, panels and
// icons draw from a single texture in a single batch. Shelf-packed; pictures are only ever added.
// Plain memory: the painter uploads it whenever Revision() moves.
class TextureAtlas final {
public:
    explicit TextureAtlas(int size = 2048);

    // Copies the picture in with a one-pixel clear border; an invalid region when it no longer fits.
    AtlasRegion Add(const PixelImage& picture);
    // As Add, from a single-channel picture copied into all four channels (glyph distance fields).
    AtlasRegion AddGray(const std::uint8_t* pixels, int width, int height);
    // A small opaque white block: solid shapes read its centre.
    const AtlasRegion& White() const { return white_; }

    const PixelImage& Pixels() const { return pixels_; }
    int Size() const { return pixels_.width; }
    std::uint64_t Revision() const { return revision_; }

private:
    // Top-left corner of a free w×h place, or false.
    bool Place(int w, int h, int& x, int& y);
    AtlasRegion RegionAt(int x, int y, int w, int h) const;

    PixelImage pixels_;
    AtlasRegion white_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint64_t revision_ = 1;
};

}
