// libFuzzer target: the icons' pictures file the build draws. Whatever the bytes (the key taken
// from the file itself, so that the fuzzer gets past it), the file is refused with a reason and
// nothing read, or its pictures are named, hold exactly width × height × 4 bytes and save back to
// the very same bytes.
#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using Korvan::Engine::SpriteSheet;

#define CHECK(condition) \
    if (!(condition)) std::abort()

namespace {

constexpr std::size_t kKeyAt = 12;  // after the magic and the format

const std::filesystem::path& Dir() { return Korvan::Fuzz::OwnScratchDir("korvan-sprites-fuzz-"); }

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Dir() / "icons.sprites";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::uint64_t key = 0;
    if (size >= kKeyAt + sizeof key) std::memcpy(&key, data + kKeyAt, sizeof key);  // little-endian, as written

    SpriteSheet sheet;
    std::string error;
    if (!SpriteSheet::Read(file, key, sheet, error)) {
        CHECK(!error.empty() && sheet.pictures.empty());
        return 0;
    }
    CHECK(sheet.key == key);
    for (const auto& [name, picture] : sheet.pictures) {
        CHECK(!name.empty() && picture.width > 0 && picture.height > 0);
        CHECK(picture.rgba.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    }
    const std::filesystem::path again = Dir() / "again.sprites";
    CHECK(sheet.Save(again, error));
    const std::string saved = ReadBytes(again);
    CHECK(saved.size() == size && std::memcmp(saved.data(), data, size) == 0);
    return 0;
}
