#pragma once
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

// A TrueType font made into signed-distance-field glyphs once at load, so one atlas draws crisp
// text at any size. Metrics work headless: layouts and widget sizes need no GL.
class Font final {
public:
    static constexpr float kBaseSize = 32.0f;  // px, the height the glyphs are made at
    static constexpr int kSpread = 4;          // px of distance the field holds outside the outline

    // Reads the TrueType file and puts its glyphs into atlas. False with error set when the file
    // is missing or not a font.
    bool Load(const std::filesystem::path& file, TextureAtlas& atlas, std::string& error);
    // DejaVu Sans, shipped in the assets.
    static std::filesystem::path DefaultFile();

    // The glyph of a code point, or of '?' for one the font or the atlas lacks.
    const Glyph& GlyphFor(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    // Extra pen movement between two characters, px at the base size.
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent_; }    // px above the baseline at the base size
    float Descent() const { return descent_; }  // px below it (positive)
    float LineHeight() const { return ascent_ + descent_ + lineGap_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }

    // Width of one line of UTF-8 text at size px (no line breaks considered).
    float MeasureWidth(std::string_view text, float size) const;

private:
    struct Data;
    const Glyph* Find(char32_t codepoint) const;

    std::shared_ptr<Data> data_;   // the font file and stb's view of it, for kerning
    std::vector<Glyph> glyphs_;    // sorted by code point
    std::vector<int> direct_;      // index into glyphs_ for code points below kDirect, -1 for none
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    float scale_ = 0.0f;           // font units to base-size pixels
};

}
