#include "engine/render/SpriteSheet.h"

#include "engine/core/ByteReader.h"
#include "engine/core/ByteWriter.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"

#include <fmt/format.h>

namespace Korvan::Engine {

namespace {

constexpr char kMagic[8] = {'K', 'R', 'V', 'S', 'P', 'R', 'T', 'S'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kLargestSide = 4096;  // px
constexpr std::uint32_t kLongestName = 256;

}

bool SpriteSheet::Save(const std::filesystem::path& file, std::string& error) const {
    std::string bytes(kMagic, sizeof kMagic);
    ByteWriter out(bytes);
    out.U32(kFormat);
    out.U64(key);
    out.U32(static_cast<std::uint32_t>(pictures.size()));
    for (const auto& [name, picture] : pictures) {
        out.U32(static_cast<std::uint32_t>(name.size()));
        out.Bytes(name);
        out.U32(static_cast<std::uint32_t>(picture.width));
        out.U32(static_cast<std::uint32_t>(picture.height));
        out.Bytes(std::string_view(reinterpret_cast<const char*>(picture.rgba.data()), picture.rgba.size()));
    }
    return Files::WriteAtomically(file, bytes, error);
}

bool SpriteSheet::Read(const std::filesystem::path& file, std::uint64_t wantKey, SpriteSheet& out, std::string& error) {
    out = {};
    std::string bytes;
    const Files::ReadStatus status = Files::ReadAll(file, bytes, error);
    if (status == Files::ReadStatus::Missing) error = "no such file";
    if (status != Files::ReadStatus::Ok) return false;
    ByteReader in(bytes);
    if (in.Take(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
        error = "not a file of pictures";
        return false;
    }
    const std::uint32_t format = in.U32();
    const std::uint64_t key = in.U64();
    const std::uint32_t count = in.U32();
    if (in.Ok() && (format != kFormat || key != wantKey)) {
        error = "made by another build of the game";
        return false;
    }
    SpriteSheet read;
    read.key = key;
    // Each picture takes at least its three fixed fields: a count beyond the file is a broken file.
    if (count > in.Left() / 12) in.Fail();
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        const std::uint32_t length = in.U32();
        if (length == 0 || length > kLongestName) in.Fail();
        const std::string_view name = in.Take(length);
        const std::uint32_t w = in.U32(), h = in.U32();
        if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) in.Fail();
        const std::string_view rgba = in.Take(static_cast<std::size_t>(w) * h * 4);
        if (!in.Ok()) break;
        PixelImage picture;
        picture.width = static_cast<int>(w);
        picture.height = static_cast<int>(h);
        picture.rgba.assign(rgba.begin(), rgba.end());
        read.pictures.emplace_back(std::string(name), std::move(picture));
    }
    if (!in.Ok() || !in.AtEnd()) {
        error = "cut short or broken";
        return false;
    }
    out = std::move(read);
    return true;
}

bool SpriteSheet::ReadBaked(std::string_view fileName, std::uint64_t wantKey, SpriteSheet& out, std::string& why) {
    for (const std::filesystem::path& file : {Paths::AssetsDir() / fileName, std::filesystem::path(KORVAN_BUILT_ASSETS) / fileName}) {
        std::string error;
        if (Read(file, wantKey, out, error)) return true;
        why += fmt::format("{}{}: {}", why.empty() ? "" : "; ", file.string(), error);
    }
    return false;
}

}
