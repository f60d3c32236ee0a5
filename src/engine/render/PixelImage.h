#pragma once
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvan::Engine {

// An RGBA8 picture, rows from the top: screenshots, icons made in code, the UI atlas.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    PixelImage() = default;
    PixelImage(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);

    // PNG through engine/core's atomic write, so a crash never leaves half a screenshot.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;
    // False with error set when the file is missing or not a picture.
    static bool LoadPng(const std::filesystem::path& path, PixelImage& out, std::string& error);
};

}
