/*
 * Writes named pictures into one binary file and reads them back, checking each field on the way.
 * Save puts a header with format and key first, then the count, then for each picture the name's
 * length, the name, width, height and pixels; Read takes them in that same order. ReadBaked tries
 * Read on two places in turn and gathers the reasons when both fail.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/core/BakedHeader.h"
#include "engine/core/ByteWriter.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"

#include <fmt/format.h>

namespace Korvan::Engine {

namespace {

constexpr std::string_view kMagic = "KRVSPRTS";
// Has to go up when the order or width of the fields changes, so that Read refuses files in the
// old layout.
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kLargestSide = 4096;  // px
constexpr std::uint32_t kLongestName = 256;

}

bool SpriteSheet::Save(const std::filesystem::path& file, std::string& error) const {
    std::string bytes = BakedHeader::StartBytes(kMagic, kFormat, key);
    ByteWriter out(bytes);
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
    BakedHeader baked;
    if (!baked.Open(file, kMagic, "not a file of pictures", error)) return false;
    ByteReader& in = baked.In();
    const std::uint64_t key = baked.Key();
    const std::uint32_t count = in.U32();
    if (in.Ok() && (baked.Format() != kFormat || key != wantKey)) {
        error = "made by another build of the game";
        return false;
    }
    // Filled apart from out, which therefore stays empty unless the whole file proves good.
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
        // The limits above hold this to 4096 * 4096 * 4 bytes, or 64 MiB. Widening w first does
        // the product in size_t.
        const std::string_view rgba = in.Take(static_cast<std::size_t>(w) * h * 4);
        if (!in.Ok()) break;
        PixelImage picture;
        picture.width = static_cast<int>(w);
        picture.height = static_cast<int>(h);
        picture.rgba.assign(rgba.begin(), rgba.end());
        read.pictures.emplace_back(std::string(name), std::move(picture));
    }
    // Bytes left over after the last picture count as damage too.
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
        // Reasons are added to what why already holds, parted by semicolons; they remain there
        // even if the second place succeeds.
        why += fmt::format("{}{}: {}", why.empty() ? "" : "; ", file.string(), error);
    }
    return false;
}

}
