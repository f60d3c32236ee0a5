/*
 * Keeps a picture as tightly packed RGBA bytes in memory and converts it to and from encoded image
 * files. Pixel access is bounds-checked against width and height, while saving and loading encode
 * or decode through a memory buffer, so stb_image never touches the disk itself.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Files.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace Korvan::Engine {

// Negative sizes become 0, which leaves an empty picture with no bytes.
PixelImage::PixelImage(int w, int h, glm::u8vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], &fill, 4);
}

glm::u8vec4 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened before multiplying so that large pictures don't overflow int; in a picture 10 wide,
    // (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void PixelImage::Set(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    std::memcpy(&rgba[i], &color, 4);
}

bool PixelImage::SavePng(const std::filesystem::path& path, std::string& error) const {
    // The fields are public and can drift apart; the encoder reads width * height * 4 bytes
    // whatever rgba really holds.
    if (Empty() || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the picture is empty";
        return false;
    }
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) == 0) {
        error = "the PNG encoder failed";
        return false;
    }
    std::error_code ec;
    // With ec this doesn't throw when it fails; the result returned is that of the write.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return Files::WriteAtomically(path, bytes, error);
}

bool PixelImage::LoadPng(const std::filesystem::path& path, PixelImage& out, std::string& error) {
    std::string bytes;
    const Files::ReadStatus status = Files::ReadAll(path, bytes, error);
    if (status == Files::ReadStatus::Missing) error = "no such file";
    if (status != Files::ReadStatus::Ok) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return false;
    }
    // out changes only from here on, so a failed load leaves it as it was.
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}
