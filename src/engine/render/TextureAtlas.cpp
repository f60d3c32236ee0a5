#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace Korvan::Engine {

namespace {
constexpr int kPadding = 1;  // px of clear border, so filtering never bleeds a neighbour in
constexpr int kWhiteSize = 4;
}

TextureAtlas::TextureAtlas(int size) : pixels_(std::max(size, 16), std::max(size, 16)) {
    white_ = Add(PixelImage(kWhiteSize, kWhiteSize, {255, 255, 255, 255}));
    // Only the middle of the block, so that filtering at its edge never reaches the clear border.
    const glm::vec2 texel(1.0f / static_cast<float>(pixels_.width));
    white_.uvMin += texel * 1.5f;
    white_.uvMax -= texel * 1.5f;
}

bool TextureAtlas::Place(int w, int h, int& x, int& y) {
    const int size = pixels_.width;
    if (w > size || h > size) return false;
    if (shelfX_ + w > size) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > size) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

AtlasRegion TextureAtlas::RegionAt(int x, int y, int w, int h) const {
    const float size = static_cast<float>(pixels_.width);
    AtlasRegion region;
    region.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / size;
    region.uvMax = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / size;
    region.width = w;
    region.height = h;
    return region;
}

AtlasRegion TextureAtlas::Add(const PixelImage& picture) {
    if (picture.Empty()) return {};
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
    ++revision_;
    return RegionAt(x, y, picture.width, picture.height);
}

AtlasRegion TextureAtlas::AddGray(const std::uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return {};
    int x = 0, y = 0;
    if (!Place(width + 2 * kPadding, height + 2 * kPadding, x, y)) return {};
    x += kPadding;
    y += kPadding;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const std::uint8_t v = pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
            pixels_.Set(x + c, y + r, {v, v, v, v});
        }
    }
    ++revision_;
    return RegionAt(x, y, width, height);
}

}
