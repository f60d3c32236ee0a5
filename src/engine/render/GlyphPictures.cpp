/*
 * Makes the pictures of a font's glyphs with stb and stores them in a file or reads them back.
 * Make goes through kRanges and renders a distance field and one coverage picture per strike size
 * for each glyph found. Save and Read must agree field by field, as the format holds no tags. Key
 * joins the font's bytes with the settings used, and Read refuses a file whose key differs from
 * the one asked for.
 */
#include "engine/render/GlyphPictures.h"

#include "engine/core/BakedHeader.h"
#include "engine/core/ByteReader.h"
#include "engine/core/ByteWriter.h"
#include "engine/core/Files.h"
#include "engine/render/Font.h"

#include <fmt/format.h>
#include <stb_truetype.h>

#include <cstring>
#include <iterator>
#include <utility>

namespace Korvan::Engine {

namespace {

// What the game's texts can need: Latin with its European accents, Greek and Cyrillic, and the
// typographic marks and arrows a menu uses.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x370, 0x3FF},   {0x400, 0x45F},  {0x2013, 0x2014}, {0x2018, 0x201E},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x2190, 0x2193}, {0x25B2, 0x25BC},
    {0x2605, 0x2606}, {0x2713, 0x2717}, {0xFFFD, 0xFFFD},
};

// Distance-field levels: the outline sits at kOnEdge, and each pixel away moves kPerPixel.
constexpr unsigned char kOnEdge = 128;
// With a spread of 4 this is 32 levels a pixel: one pixel outside the outline reads 96, and four
// pixels out reaches 0, so the field just uses up the range below kOnEdge.
constexpr float kPerPixel = 128.0f / Font::kSpread;

constexpr std::string_view kMagic = "KRVGLYPH";
// Part of both the file's header and the key. Raise it when the layout or the way pictures are
// made changes, or old files would still match.
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kStrikeCount = std::size(Font::kStrikeSizes);
// Checked before width times height is used, so a broken file can ask for at most 4096 × 4096
// bytes for one picture.
constexpr int kLargestPicture = 4096;  // px a side; far beyond any glyph at these sizes

// The start value is a parameter so that hashes can be chained: passing one result on continues
// over the next bytes. The cast to an unsigned byte keeps the result the same whether char is
// signed or not.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// No pixel count is written; ReadPicture works it out as width times height, so pixels must hold
// exactly that many.
void PutPicture(ByteWriter& out, const GlyphPictures::Picture& picture) {
    out.Float(picture.offset.x);
    out.Float(picture.offset.y);
    out.U32(static_cast<std::uint32_t>(picture.width));
    out.U32(static_cast<std::uint32_t>(picture.height));
    out.Bytes(std::string_view(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size()));
}

bool ReadPicture(ByteReader& in, GlyphPictures::Picture& picture) {
    picture.offset.x = in.Float();
    picture.offset.y = in.Float();
    const std::uint32_t w = in.U32(), h = in.U32();
    // Either both sides are zero, a blank, or neither is. Fail marks the reader itself, so callers
    // can check it later instead of each result.
    if (!in.Ok() || w > kLargestPicture || h > kLargestPicture || (w == 0) != (h == 0)) {
        in.Fail();
        return false;
    }
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(h);
    const std::string_view pixels = in.Take(static_cast<std::size_t>(w) * h);
    picture.pixels.assign(pixels.begin(), pixels.end());
    return in.Ok();
}

}

std::uint64_t GlyphPictures::Key(std::string_view fontBytes) {
    // The settings are spelled out as text, so changing a strike size, the spread or a range gives
    // another key without touching kFormat.
    std::string recipe = fmt::format("format {} base {} spread {} edge {} per-pixel {} strikes", kFormat, Font::kBaseSize,
                                     Font::kSpread, kOnEdge, kPerPixel);
    for (const int size : Font::kStrikeSizes) recipe += fmt::format(" {}", size);
    recipe += " ranges";
    for (const auto& [first, last] : kRanges) recipe += fmt::format(" {:x}-{:x}", static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last));
    // The hash of the font is the start value for the hash of the settings, so a change in either
    // shows in the result.
    return Fnv1a(recipe, Fnv1a(fontBytes));
}

bool GlyphPictures::Make(std::string_view fontBytes, GlyphPictures& out, std::string& error) {
    out = {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(fontBytes.data());
    stbtt_fontinfo info{};
    if (fontBytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 ||
        !stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        error = "not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, Font::kBaseSize);
    for (const auto& [first, last] : kRanges) {
        for (char32_t cp = first; cp <= last; ++cp) {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
            // Index 0 means the font has no such character. It is left out, so Font shows '?' for
            // it; the space is kept regardless, as texts need its advance.
            if (index == 0 && cp != 0x20) continue;
            Entry entry;
            entry.codepoint = cp;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            entry.advance = static_cast<float>(advance) * scale;
            int w = 0, h = 0, x = 0, y = 0;
            // stb returns null for a glyph without an outline, and the field then keeps its zero
            // size, the mark of a blank. The buffer is stb's own and is freed once copied.
            if (unsigned char* field = stbtt_GetGlyphSDF(&info, scale, index, Font::kSpread, kOnEdge, kPerPixel, &w, &h, &x, &y)) {
                entry.field.width = w;
                entry.field.height = h;
                entry.field.offset = {static_cast<float>(x), static_cast<float>(y)};
                entry.field.pixels.assign(field, field + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                stbtt_FreeSDF(field, nullptr);
            }
            // Blanks get their strikes too, left empty, so that strikes[s] always belongs to
            // kStrikeSizes[s].
            entry.strikes.resize(kStrikeCount);
            for (std::size_t s = 0; s < kStrikeCount; ++s) {
                // scale is for 32 px, so a 16 px strike uses half of it.
                const float strikeScale = scale * static_cast<float>(Font::kStrikeSizes[s]) / Font::kBaseSize;
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetGlyphBitmapBox(&info, index, strikeScale, strikeScale, &x0, &y0, &x1, &y1);
                const int gw = x1 - x0, gh = y1 - y0;
                if (gw <= 0 || gh <= 0) continue;
                // A clear texel on every side inside the picture, so that a turned or slightly
                // scaled glyph fades out at its edge instead of being cut by its quad.
                Picture& picture = entry.strikes[s];
                picture.width = gw + 2;
                picture.height = gh + 2;
                // Moved up and left by the added border, so the glyph itself stays where it was
                // relative to the pen.
                picture.offset = {static_cast<float>(x0 - 1), static_cast<float>(y0 - 1)};
                picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
                // Starts one row and one texel in, with the full picture width as the stride. A 10
                // by 12 glyph gets a 12 by 14 picture and is drawn from byte 13 on, leaving the
                // border at zero.
                stbtt_MakeGlyphBitmap(&info, picture.pixels.data() + picture.width + 1, gw, gh, picture.width, strikeScale,
                                      strikeScale, index);
            }
            out.glyphs.push_back(std::move(entry));
        }
    }
    out.key = Key(fontBytes);
    return true;
}

bool GlyphPictures::Save(const std::filesystem::path& file, std::string& error) const {
    std::string bytes = BakedHeader::StartBytes(kMagic, kFormat, key);
    ByteWriter out(bytes);
    out.U32(static_cast<std::uint32_t>(kStrikeCount));
    out.U32(static_cast<std::uint32_t>(glyphs.size()));
    for (const Entry& entry : glyphs) {
        out.U32(static_cast<std::uint32_t>(entry.codepoint));
        out.Float(entry.advance);
        PutPicture(out, entry.field);
        // Missing strikes are written as blanks, because Read expects exactly kStrikeCount
        // pictures for each entry.
        for (std::size_t s = 0; s < kStrikeCount; ++s) PutPicture(out, s < entry.strikes.size() ? entry.strikes[s] : Picture{});
    }
    return Files::WriteAtomically(file, bytes, error);
}

bool GlyphPictures::Read(const std::filesystem::path& file, std::uint64_t wantKey, GlyphPictures& out, std::string& error) {
    // Emptied first and filled only at the very end, so a failure at any step leaves nothing half
    // read.
    out = {};
    BakedHeader baked;
    if (!baked.Open(file, kMagic, "not a glyph pictures file", error)) return false;
    ByteReader& in = baked.In();
    const std::uint64_t key = baked.Key();
    const std::uint32_t strikes = in.U32();
    const std::uint32_t count = in.U32();
    // Compared only when the fields were really read; a file that ends earlier falls through to
    // the message about being cut short.
    if (in.Ok() && (baked.Format() != kFormat || key != wantKey || strikes != kStrikeCount)) {
        error = "made for another font or other sizes";
        return false;
    }
    GlyphPictures read;
    read.key = key;
    // Each glyph takes at least its fixed fields: a count beyond the file is a broken file.
    if (count > in.Left() / 16) in.Fail();
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        Entry entry;
        entry.codepoint = in.U32();
        entry.advance = in.Float();
        // The results are not looked at here: a failure shows in in.Ok(), which ends the loop and
        // is checked after it.
        ReadPicture(in, entry.field);
        entry.strikes.resize(kStrikeCount);
        for (Picture& picture : entry.strikes) ReadPicture(in, picture);
        read.glyphs.push_back(std::move(entry));
    }
    // Bytes left over after the last glyph are refused as well as bytes missing.
    if (!in.Ok() || !in.AtEnd()) {
        error = "cut short or broken";
        return false;
    }
    out = std::move(read);
    return true;
}

std::filesystem::path GlyphPictures::BakedFile(const std::filesystem::path& fontFile) {
    // Works on a copy, since replace_extension changes the path it is called on.
    return std::filesystem::path(fontFile).replace_extension(".glyphs");
}

}
