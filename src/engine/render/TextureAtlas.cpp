/*
 * Packs pictures into one square block of memory and keeps track of what a texture copy still
 * lacks. Add and AddGray ask Place for room including the border, copy the pixels inside it,
 * report the rows through Changed and return the texture coordinates. Place fills shelves from
 * left to right and top to bottom, and space once given out is not reclaimed. The format chosen at
 * construction decides which of the two pixel stores exists.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace Korvan::Engine {

namespace {
constexpr int kPadding = 1;  // px of clear border, so filtering never bleeds a neighbour in
constexpr int kWhiteSize = 4;
}

// The lower limit of 16 leaves room for the white block, which takes 6 by 6 with its border.
TextureAtlas::TextureAtlas(int size, Channels channels) : size_(std::max(size, 16)), channels_(channels) {
    if (channels_ == Channels::Gray) {
        gray_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
        return;
    }
    pixels_ = PixelImage(size_, size_);
    white_ = Add(PixelImage(kWhiteSize, kWhiteSize, {255, 255, 255, 255}));
    // Only the middle of the block, so that filtering at its edge never reaches the clear border.
    const glm::vec2 texel(1.0f / static_cast<float>(size_));
    // The block covers texels 1 to 5, so the region shrinks to 2.5 to 3.5, between the centres of
    // its two middle texels.
    white_.uvMin += texel * 1.5f;
    white_.uvMax -= texel * 1.5f;
}

// Equal ends mean nothing is pending. Otherwise the span grows to cover both changes and what lies
// between: rows 10 to 20 and then 50 to 60 become 10 to 60.
void TextureAtlas::Changed(int y, int h) {
    if (changedEnd_ == changedFirst_) {
        changedFirst_ = y;
        changedEnd_ = y + h;
    } else {
        changedFirst_ = std::min(changedFirst_, y);
        changedEnd_ = std::max(changedEnd_, y + h);
    }
    ++revision_;
}

void TextureAtlas::TakeChangedRows(int& first, int& end) {
    first = changedFirst_;
    end = changedEnd_;
    changedFirst_ = changedEnd_ = 0;
}

bool TextureAtlas::Place(int w, int h, int& x, int& y) {
    const int size = size_;
    if (w > size || h > size) return false;
    // In a 1024 px atlas with the shelf filled to 1000, a 50 px wide picture opens a new shelf
    // below the tallest picture of this one.
    if (shelfX_ + w > size) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > size) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    // The open shelf may still grow, since nothing lies below it yet.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

AtlasRegion TextureAtlas::RegionAt(int x, int y, int w, int h) const {
    const float size = static_cast<float>(size_);
    AtlasRegion region;
    region.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / size;
    region.uvMax = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / size;
    region.width = w;
    region.height = h;
    return region;
}

AtlasRegion TextureAtlas::Add(const PixelImage& picture) {
    if (picture.Empty() || channels_ != Channels::Rgba) return {};
    int x = 0, y = 0;
    if (!Place(picture.width + 2 * kPadding, picture.height + 2 * kPadding, x, y)) return {};
    x += kPadding;
    y += kPadding;
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    for (int r = 0; r < picture.height; ++r) {
        std::uint8_t* to = &pixels_.rgba[(static_cast<std::size_t>(y + r) * static_cast<std::size_t>(pixels_.width) +
                                          static_cast<std::size_t>(x)) * 4];
        std::memcpy(to, &picture.rgba[static_cast<std::size_t>(r) * row], row);
    }
    // The border is not written, so its rows need no upload.
    Changed(y, picture.height);
    return RegionAt(x, y, picture.width, picture.height);
}

AtlasRegion TextureAtlas::AddGray(const std::uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return {};
    int x = 0, y = 0;
    if (!Place(width + 2 * kPadding, height + 2 * kPadding, x, y)) return {};
    x += kPadding;
    y += kPadding;
    const auto w = static_cast<std::size_t>(width);
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* from = pixels + static_cast<std::size_t>(r) * w;
        // Counted in pixels, which is also bytes for the gray store; the RGBA store needs it times
        // four.
        const std::size_t at = static_cast<std::size_t>(y + r) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x);
        if (channels_ == Channels::Gray) {
            std::memcpy(&gray_[at], from, w);
            continue;
        }
        for (std::size_t c = 0; c < w; ++c) {
            std::uint8_t* to = &pixels_.rgba[(at + c) * 4];
            to[0] = to[1] = to[2] = to[3] = from[c];
        }
    }
    Changed(y, height);
    return RegionAt(x, y, width, height);
}

}
