// libFuzzer target: the glyph pictures file baked beside the font. Whatever the bytes (the key
// taken from the file itself, so that the fuzzer gets past it), the file is refused with a reason
// and nothing read, or its pictures hold exactly their width × height of pixels and save back to
// the very same bytes.
#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphPictures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using Korvan::Engine::GlyphPictures;

#define CHECK(condition) \
    if (!(condition)) std::abort()

namespace {

constexpr std::size_t kKeyAt = 12;  // after the magic and the format

const std::filesystem::path& Dir() { return Korvan::Fuzz::OwnScratchDir("korvan-glyphs-fuzz-"); }

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckPicture(const GlyphPictures::Picture& picture) {
    CHECK(picture.width >= 0 && picture.height >= 0 && (picture.width == 0) == (picture.height == 0));
    CHECK(picture.pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Dir() / "Font.glyphs";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::uint64_t key = 0;
    if (size >= kKeyAt + sizeof key) std::memcpy(&key, data + kKeyAt, sizeof key);  // little-endian, as written

    GlyphPictures pictures;
    std::string error;
    if (!GlyphPictures::Read(file, key, pictures, error)) {
        CHECK(!error.empty() && pictures.glyphs.empty());
        return 0;
    }
    CHECK(pictures.key == key);
    for (const auto& glyph : pictures.glyphs) {
        CheckPicture(glyph.field);
        for (const auto& strike : glyph.strikes) CheckPicture(strike);
    }
    const std::filesystem::path again = Dir() / "Again.glyphs";
    CHECK(pictures.Save(again, error));
    const std::string saved = ReadBytes(again);
    CHECK(saved.size() == size && std::memcmp(saved.data(), data, size) == 0);
    return 0;
}
