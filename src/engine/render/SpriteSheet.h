#pragma once
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvan::Engine {

// Named pictures made once by the build instead of at every start (the UI's icons), in one file
// keyed by what made them: a file made by other drawing code is refused, never shown.
struct SpriteSheet {
    std::uint64_t key = 0;
    std::vector<std::pair<std::string, PixelImage>> pictures;

    bool Save(const std::filesystem::path& file, std::string& error) const;
    // False with error set for a missing file, one made with another key, or a broken one.
    static bool Read(const std::filesystem::path& file, std::uint64_t wantKey, SpriteSheet& out, std::string& error);
    // The file of that name the build made: in the assets (an installed game, the page), else in
    // the build's tree (a run from it). False with why naming each place tried.
    static bool ReadBaked(std::string_view fileName, std::uint64_t wantKey, SpriteSheet& out, std::string& why);
};

}
