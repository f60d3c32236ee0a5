#include "engine/render/Font.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Utf8.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace Korvan::Engine {

namespace {

constexpr char32_t kDirect = 0x250;

// What the game's texts can need: Latin with its European accents, Greek and Cyrillic, and the
// typographic marks and arrows a menu uses.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x370, 0x3FF},   {0x400, 0x45F},  {0x2013, 0x2014}, {0x2018, 0x201E},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x2190, 0x2193}, {0x25B2, 0x25BC},
    {0x2605, 0x2606}, {0x2713, 0x2717}, {0xFFFD, 0xFFFD},
};

// Distance-field levels: the outline sits at kOnEdge, and each pixel away moves kPerPixel.
constexpr unsigned char kOnEdge = 128;
constexpr float kPerPixel = 128.0f / Font::kSpread;

}

struct Font::Data {
    std::string bytes;
    stbtt_fontinfo info{};
};

bool Font::Load(const std::filesystem::path& file, TextureAtlas& atlas, std::string& error) {
    auto data = std::make_shared<Data>();
    const Files::ReadStatus status = Files::ReadAll(file, data->bytes, error);
    if (status == Files::ReadStatus::Missing) error = "no such file";
    if (status != Files::ReadStatus::Ok) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->bytes.data());
    if (data->bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 ||
        !stbtt_InitFont(&data->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        error = "not a TrueType font";
        return false;
    }
    stbtt_fontinfo& info = data->info;
    scale_ = stbtt_ScaleForPixelHeight(&info, kBaseSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(-descent) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;

    glyphs_.clear();
    strikes_.clear();
    int lost = 0;
    for (const auto& [first, last] : kRanges) {
        for (char32_t cp = first; cp <= last; ++cp) {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
            if (index == 0 && cp != 0x20) continue;
            Glyph glyph;
            glyph.codepoint = cp;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            glyph.advance = static_cast<float>(advance) * scale_;
            int w = 0, h = 0, x = 0, y = 0;
            unsigned char* field = stbtt_GetGlyphSDF(&info, scale_, index, kSpread, kOnEdge, kPerPixel, &w, &h, &x, &y);
            if (field) {
                glyph.region = atlas.AddGray(field, w, h);
                glyph.offset = {static_cast<float>(x), static_cast<float>(y)};
                stbtt_FreeSDF(field, nullptr);
                if (!glyph.region.Valid()) {
                    ++lost;
                    continue;
                }
            }
            glyphs_.push_back(glyph);
        }
    }
    if (lost > 0) Log::Warn("font {}: {} glyphs did not fit the atlas and show as '?'", file.string(), lost);
    direct_.assign(kDirect, -1);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].codepoint < kDirect) direct_[glyphs_[i].codepoint] = static_cast<int>(i);
    }
    if (!Find(U'?')) {
        error = "the font has no '?' to show missing characters with";
        glyphs_.clear();
        return false;
    }
    data_ = std::move(data);
    const int lostSmall = MakeStrikes(atlas);
    if (lostSmall > 0) {
        Log::Warn("font {}: {} small glyph pictures did not fit the atlas; those draw from the distance fields",
                  file.string(), lostSmall);
    }
    return true;
}

int Font::MakeStrikes(TextureAtlas& atlas) {
    const stbtt_fontinfo& info = data_->info;
    strikes_.clear();
    std::vector<unsigned char> scratch;
    int lost = 0;
    for (const int size : kStrikeSizes) {
        Strike strike;
        strike.size = size;
        strike.bitmaps.resize(glyphs_.size());
        const float scale = scale_ * static_cast<float>(size) / kBaseSize;
        for (std::size_t i = 0; i < glyphs_.size(); ++i) {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(glyphs_[i].codepoint));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0) continue;
            // A clear texel on every side inside the picture, so that a turned or slightly scaled
            // glyph fades out at its edge instead of being cut by its quad.
            const int stride = w + 2;
            scratch.assign(static_cast<std::size_t>(stride * (h + 2)), 0);
            stbtt_MakeGlyphBitmap(&info, scratch.data() + stride + 1, w, h, stride, scale, scale, index);
            GlyphBitmap& bitmap = strike.bitmaps[i];
            bitmap.region = atlas.AddGray(scratch.data(), stride, h + 2);
            bitmap.offset = {static_cast<float>(x0 - 1), static_cast<float>(y0 - 1)};
            if (!bitmap.region.Valid()) ++lost;
        }
        strikes_.push_back(std::move(strike));
    }
    return lost;
}

int Font::StrikeFor(float size) {
    constexpr int kLargest = kStrikeSizes[std::size(kStrikeSizes) - 1];
    if (!(size > 0.0f) || size >= static_cast<float>(kLargest) + 0.5f) return 0;
    // Nearest by ratio: a picture scaled by a few per cent still reads crisp.
    int best = kStrikeSizes[0];
    for (const int strike : kStrikeSizes) {
        if (std::abs(std::log(size / static_cast<float>(strike))) < std::abs(std::log(size / static_cast<float>(best)))) best = strike;
    }
    return best;
}

const GlyphBitmap* Font::Bitmap(const Glyph& glyph, int strikeSize) const {
    const std::less<const Glyph*> before;
    if (glyphs_.empty() || before(&glyph, glyphs_.data()) || !before(&glyph, glyphs_.data() + glyphs_.size())) return nullptr;
    const auto index = static_cast<std::size_t>(&glyph - glyphs_.data());
    for (const Strike& strike : strikes_) {
        if (strike.size != strikeSize) continue;
        const GlyphBitmap& bitmap = strike.bitmaps[index];
        return bitmap.region.Valid() ? &bitmap : nullptr;
    }
    return nullptr;
}

std::filesystem::path Font::DefaultFile() { return Paths::AssetsDir() / "fonts" / "DejaVuSans.ttf"; }

const Glyph* Font::Find(char32_t codepoint) const {
    if (codepoint < kDirect && !direct_.empty()) {
        const int index = direct_[codepoint];
        return index >= 0 ? &glyphs_[static_cast<std::size_t>(index)] : nullptr;
    }
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

bool Font::HasGlyph(char32_t codepoint) const { return Find(codepoint) != nullptr; }

const Glyph& Font::GlyphFor(char32_t codepoint) const {
    if (const Glyph* glyph = Find(codepoint)) return *glyph;
    static const Glyph kNone{};
    const Glyph* question = Find(U'?');
    return question ? *question : kNone;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!data_) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

float Font::MeasureWidth(std::string_view text, float size) const {
    const float k = size / kBaseSize;
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodepoint(text, i);
        if (previous != 0) width += Kerning(previous, cp);
        width += GlyphFor(cp).advance;
        previous = cp;
    }
    return width * k;
}

}
