#pragma once
#include "engine/render/PixelImage.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Korvan::Engine {

// Where a picture sits in the atlas, in 0..1 texture coordinates (v grows downward).
struct AtlasRegion {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    int width = 0;   // px
    int height = 0;  // px
    bool Valid() const { return width > 0 && height > 0; }
};

// One square picture that holds many small ones, so that they draw from a single texture in a
// single batch. Shelf-packed; pictures are only ever added. An RGBA atlas (icons, and a white
// block for solid shapes) or a single-channel one (glyphs, a quarter of the memory to clear and
// upload). Plain memory: the painter uploads the rows that changed whenever Revision() moves.
class TextureAtlas final {
public:
    enum class Channels { Rgba, Gray };

    explicit TextureAtlas(int size = 2048, Channels channels = Channels::Rgba);

    // Copies the picture in with a one-pixel clear border; an invalid region when it no longer
    // fits, or in a single-channel atlas.
    AtlasRegion Add(const PixelImage& picture);
    // As Add, from a single-channel picture (glyphs); an RGBA atlas copies it into all four channels.
    AtlasRegion AddGray(const std::uint8_t* pixels, int width, int height);
    // A small opaque white block: solid shapes read its centre. Invalid in a single-channel atlas.
    const AtlasRegion& White() const { return white_; }

    Channels Format() const { return channels_; }
    // The RGBA atlas' pixels (empty for a single-channel one).
    const PixelImage& Pixels() const { return pixels_; }
    // The single-channel atlas' pixels, Size() × Size() (empty for an RGBA one).
    const std::vector<std::uint8_t>& GrayPixels() const { return gray_; }
    int Size() const { return size_; }
    std::uint64_t Revision() const { return revision_; }
    // Rows [first, end) hold every change since the last call, which forgets them; end == first
    // when nothing changed.
    void TakeChangedRows(int& first, int& end);

private:
    // Top-left corner of a free w×h place, or false.
    bool Place(int w, int h, int& x, int& y);
    AtlasRegion RegionAt(int x, int y, int w, int h) const;
    void Changed(int y, int h);

    int size_;
    Channels channels_;
    PixelImage pixels_;
    std::vector<std::uint8_t> gray_;
    AtlasRegion white_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int changedFirst_ = 0;
    int changedEnd_ = 0;
    std::uint64_t revision_ = 1;
};

}
