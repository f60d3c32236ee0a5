/*
 * Turns a font file into atlas glyphs and answers lookups and measurements from them. Read does
 * the file work without touching a Font: it checks the bytes, then takes baked pictures or makes
 * them. Load places the result into the atlas, builds the lookup table and adds the small strikes.
 * Lookups go through Find, which GlyphFor backs with '?'. Glyphs and strike bitmaps share one
 * index, so glyphs_ must not be reordered or thinned out after loading.
 */
#include "engine/render/Font.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Utf8.h"

#include <fmt/format.h>

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace Korvan::Engine {

namespace {

// Code points below this are looked up by index instead of by search. It lies just past 0x24F, the
// end of the Latin range that GlyphPictures makes.
constexpr char32_t kDirect = 0x250;

// The pictures the build made for this font, when a file of them matches it.
bool ReadBaked(const std::filesystem::path& fontFile, std::string_view fontBytes, GlyphPictures& pictures, std::string& why) {
    const std::uint64_t key = GlyphPictures::Key(fontBytes);
    const std::filesystem::path beside = GlyphPictures::BakedFile(fontFile);
    // Beside the font in an installed game or the page; in the build's tree for a run from it.
    for (const std::filesystem::path& file : {beside, std::filesystem::path(KORVAN_BUILT_ASSETS) / "fonts" / beside.filename()}) {
        std::string error;
        if (GlyphPictures::Read(file, key, pictures, error)) return true;
        // Gathers one reason per place tried, joined by "; ", so the log can tell why none served.
        why += fmt::format("{}{}: {}", why.empty() ? "" : "; ", file.string(), error);
    }
    return false;
}

}

// stb's info points into bytes, so the two live and die together and bytes must not change after
// stbtt_InitFont. Holding them behind a shared pointer lets a Source move without moving the
// bytes.
struct Font::Data {
    std::string bytes;
    stbtt_fontinfo info{};
};

Font::Source Font::Read(const std::filesystem::path& file) {
    Source source;
    source.file = file;
    auto data = std::make_shared<Data>();
    const Files::ReadStatus status = Files::ReadAll(file, data->bytes, source.error);
    if (status == Files::ReadStatus::Missing) source.error = "no such file";
    // Every early return in this function leaves source.data null, which is how Load recognises a
    // failure.
    if (status != Files::ReadStatus::Ok) return source;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->bytes.data());
    // The size is checked first because stb reads the header without knowing where the bytes end.
    if (data->bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 ||
        !stbtt_InitFont(&data->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        source.error = "not a TrueType font";
        return source;
    }
    if (!ReadBaked(file, data->bytes, source.pictures, source.made)) {
        if (!GlyphPictures::Make(data->bytes, source.pictures, source.error)) return source;
    } else {
        // The first place may have failed before the second one served; its reason must go, or
        // Load would report pictures made now.
        source.made.clear();
    }
    source.data = std::move(data);
    return source;
}

bool Font::Load(const std::filesystem::path& file, TextureAtlas& atlas, std::string& error) { return Load(Read(file), atlas, error); }

bool Font::Load(Source source, TextureAtlas& atlas, std::string& error) {
    // Nothing has been changed at this point, so a font loaded earlier stays usable.
    if (!source.data) {
        error = source.error;
        return false;
    }
    if (!source.made.empty()) {
        Log::Info("font {}: made its glyph pictures now, none were made for it ({})", source.file.string(), source.made);
    }
    std::shared_ptr<Data> data = std::move(source.data);
    const std::filesystem::path& file = source.file;
    const GlyphPictures& pictures = source.pictures;
    stbtt_fontinfo& info = data->info;
    scale_ = stbtt_ScaleForPixelHeight(&info, kBaseSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    // stb gives the descent as a negative number below the baseline; it is flipped here so that
    // LineHeight can add it.
    descent_ = static_cast<float>(-descent) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;

    glyphs_.clear();
    strikes_.clear();
    // Runs parallel to glyphs_: placed[i] is the entry glyphs_[i] came from. PlaceStrikes depends
    // on that.
    std::vector<const GlyphPictures::Entry*> placed;
    int lost = 0;
    for (const GlyphPictures::Entry& entry : pictures.glyphs) {
        Glyph glyph;
        glyph.codepoint = entry.codepoint;
        glyph.advance = entry.advance;
        // A blank such as the space has no picture but still moves the pen, so it is kept with an
        // invalid region.
        if (entry.field.width > 0) {
            glyph.region = atlas.AddGray(entry.field.pixels.data(), entry.field.width, entry.field.height);
            glyph.offset = entry.field.offset;
            if (!glyph.region.Valid()) {
                ++lost;
                // Left out of both lists, so the indices still agree and GlyphFor falls back to
                // '?'.
                continue;
            }
        }
        glyphs_.push_back(glyph);
        placed.push_back(&entry);
    }
    if (lost > 0) Log::Warn("font {}: {} glyphs did not fit the atlas and show as '?'", file.string(), lost);
    direct_.assign(kDirect, -1);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].codepoint < kDirect) direct_[glyphs_[i].codepoint] = static_cast<int>(i);
    }
    // Asked through Find because GlyphFor would hide the lack. The table must be filled by now,
    // since '?' lies below kDirect.
    if (!Find(U'?')) {
        error = "the font has no '?' to show missing characters with";
        glyphs_.clear();
        return false;
    }
    data_ = std::move(data);
    // Missing strikes do not fail the load: Bitmap returns nullptr for them and the distance field
    // is drawn.
    const int lostSmall = PlaceStrikes(placed, atlas);
    if (lostSmall > 0) {
        Log::Warn("font {}: {} small glyph pictures did not fit the atlas; those draw from the distance fields",
                  file.string(), lostSmall);
    }
    return true;
}

int Font::PlaceStrikes(const std::vector<const GlyphPictures::Entry*>& placed, TextureAtlas& atlas) {
    strikes_.clear();
    int lost = 0;
    for (std::size_t s = 0; s < std::size(kStrikeSizes); ++s) {
        Strike strike;
        strike.size = kStrikeSizes[s];
        // Sized for all glyphs at once, so a blank or a picture that did not fit keeps its slot
        // with an invalid region and the indices hold.
        strike.bitmaps.resize(glyphs_.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const GlyphPictures::Picture& picture = placed[i]->strikes[s];
            if (picture.width <= 0 || picture.height <= 0) continue;
            GlyphBitmap& bitmap = strike.bitmaps[i];
            bitmap.region = atlas.AddGray(picture.pixels.data(), picture.width, picture.height);
            bitmap.offset = picture.offset;
            if (!bitmap.region.Valid()) ++lost;
        }
        strikes_.push_back(std::move(strike));
    }
    return lost;
}

int Font::StrikeFor(float size) {
    constexpr int kLargest = kStrikeSizes[std::size(kStrikeSizes) - 1];
    // Written as a negation so that NaN also gives 0. The last strike, 20, serves sizes up to but
    // not including 20.5.
    if (!(size > 0.0f) || size >= static_cast<float>(kLargest) + 0.5f) return 0;
    // Nearest by ratio: a picture scaled by a few per cent still reads crisp.
    int best = kStrikeSizes[0];
    for (const int strike : kStrikeSizes) {
        // Size 15 is 1.071 times 14 but only 1.067 times below 16, so it takes 16. A tie keeps the
        // smaller strike, as the comparison is strict.
        if (std::abs(std::log(size / static_cast<float>(strike))) < std::abs(std::log(size / static_cast<float>(best)))) best = strike;
    }
    return best;
}

const GlyphBitmap* Font::Bitmap(const Glyph& glyph, int strikeSize) const {
    // std::less orders pointers even when they belong to different arrays, where a plain <
    // promises nothing. GlyphFor's static blank or a glyph of another font is thus turned away
    // before the subtraction below.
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
    // Needs glyphs_ sorted by code point, which holds because Load keeps the order of the
    // pictures. The search yields the first glyph not below the code point, hence the test for
    // equality.
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

bool Font::HasGlyph(char32_t codepoint) const { return Find(codepoint) != nullptr; }

const Glyph& Font::GlyphFor(char32_t codepoint) const {
    if (const Glyph* glyph = Find(codepoint)) return *glyph;
    // Returned when there is not even a '?', as before any load: no picture and no advance. It is
    // static so that the reference stays valid.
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
    // Advances and kerning are at the base size of 32 px, so the sum is scaled once at the end;
    // for 16 px text k is 0.5.
    const float k = size / kBaseSize;
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodepoint(text, i);
        // Zero marks the start of the line, where there is no left neighbour to kern with.
        if (previous != 0) width += Kerning(previous, cp);
        width += GlyphFor(cp).advance;
        previous = cp;
    }
    return width * k;
}

}
