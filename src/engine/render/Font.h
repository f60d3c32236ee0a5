#pragma once
#include "engine/render/GlyphPictures.h"
#include "engine/render/TextureAtlas.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// One character's picture and metrics, at the font's base size.
struct Glyph {
    char32_t codepoint = 0;
    AtlasRegion region;       // its distance field in the atlas; invalid for blanks (space)
    glm::vec2 offset{0.0f};   // px from the pen on the baseline to the picture's top-left corner
    float advance = 0.0f;     // px the pen moves on
};

// A glyph's coverage picture made at one small pixel size, drawn texel for pixel.
struct GlyphBitmap {
    AtlasRegion region;       // invalid for blanks, and for a picture the atlas had no room for
    glm::vec2 offset{0.0f};   // whole px at that size, from the pen on the baseline to the top-left corner
};

// A TrueType font made into glyph pictures once at load (or read from the ones the build made). Large text draws from signed distance
// fields, which stay crisp when magnified; small text draws from coverage pictures rasterised at
// a few pixel sizes, because a distance field minified a few times over is sampled too sparsely
// to keep thin strokes whole. Metrics work headless: layouts and widget sizes need no GL.
class Font final {
public:
    static constexpr float kBaseSize = 32.0f;  // px, the height the distance fields are made at
    static constexpr int kSpread = 4;          // px of distance the field holds outside the outline
    // px, the sizes small text is rasterised at; anything above the last draws from the fields.
    static constexpr int kStrikeSizes[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20};

    struct Data;
    // What Read takes from the files, ready for Load to place into an atlas.
    struct Source {
        std::filesystem::path file;
        std::shared_ptr<Data> data;  // null when the file could not be read as a font
        GlyphPictures pictures;
        std::string error;           // why data is null
        std::string made;            // why the pictures were made now rather than read, or ""
    };
    // The files' part of Load: no GL, no atlas, no log, so that it may run on another thread
    // while the window opens.
    static Source Read(const std::filesystem::path& file);
    // Reads the TrueType file and puts its glyphs into atlas. False with error set when the file
    // is missing or not a font.
    bool Load(const std::filesystem::path& file, TextureAtlas& atlas, std::string& error);
    // As Load, from what Read took.
    bool Load(Source source, TextureAtlas& atlas, std::string& error);
    // DejaVu Sans, shipped in the assets.
    static std::filesystem::path DefaultFile();

    // The glyph of a code point, or of '?' for one the font or the atlas lacks.
    const Glyph& GlyphFor(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    // The strike size text of size px draws from (the nearest one), or 0 for the distance fields.
    static int StrikeFor(float size);
    // The glyph's picture at a strike size, or nullptr when there is none (a blank, an unknown
    // size, a picture that did not fit): draw its distance field then.
    const GlyphBitmap* Bitmap(const Glyph& glyph, int strikeSize) const;
    // Extra pen movement between two characters, px at the base size.
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent_; }    // px above the baseline at the base size
    float Descent() const { return descent_; }  // px below it (positive)
    float LineHeight() const { return ascent_ + descent_ + lineGap_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }

    // Width of one line of UTF-8 text at size px (no line breaks considered).
    float MeasureWidth(std::string_view text, float size) const;

private:
    struct Strike {
        int size = 0;                     // px
        std::vector<GlyphBitmap> bitmaps; // in the order of glyphs_
    };
    const Glyph* Find(char32_t codepoint) const;
    // Puts every placed glyph's strike pictures into atlas; returns how many did not fit.
    int PlaceStrikes(const std::vector<const GlyphPictures::Entry*>& placed, TextureAtlas& atlas);

    std::shared_ptr<Data> data_;   // the font file and stb's view of it, for kerning
    std::vector<Glyph> glyphs_;    // sorted by code point
    std::vector<int> direct_;      // index into glyphs_ for code points below kDirect, -1 for none
    std::vector<Strike> strikes_;  // in the order of kStrikeSizes
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    float scale_ = 0.0f;           // font units to base-size pixels
};

}
