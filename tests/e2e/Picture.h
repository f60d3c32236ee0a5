#pragma once
#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <memory>

namespace KorvanE2E {

// A screenshot read back: RGBA, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::shared_ptr<unsigned char> pixels;
    const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Empty (width 0) when the file cannot be read as a picture.
inline Picture LoadPicture(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (data) p.pixels.reset(data, stbi_image_free);
    return p;
}

}
