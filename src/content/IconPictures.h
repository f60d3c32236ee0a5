#pragma once
#include "engine/render/SpriteSheet.h"

#include <cstdint>

namespace Korvan::Content {

// Draws the icons and the wheel's slices (see Icons). Drawing them all takes longer than a frame,
// so the build draws them once (tools/IconBake.cpp) into kBakedFile, beside the assets.
class IconPictures final {
public:
    static constexpr const char* kBakedFile = "icons.sprites";
    // Changes with the drawing code, so that a file made by another build is refused.
    static std::uint64_t Key();
    static Engine::SpriteSheet Draw();
};

}
