#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// Every picture a Font puts into its atlas, before it goes there: each glyph's distance field and
// its coverage pictures at the strike sizes. Making the distance fields is most of a windowed
// start, so the build makes them once into a file (tools/FontBake.cpp) and a start reads them.
// The file carries a key over the font's bytes and everything that shapes the pictures; a file
// made for another font, other sizes or another format is refused, and the font makes its own.
class GlyphPictures final {
public:
    struct Picture {
        glm::vec2 offset{0.0f};  // px from the pen on the baseline to the top-left corner
        int width = 0;           // px; 0 for a blank
        int height = 0;
        std::vector<std::uint8_t> pixels;  // width × height, row by row
    };
    struct Entry {
        char32_t codepoint = 0;
        float advance = 0.0f;          // px at the base size
        Picture field;                 // the distance field at the base size
        std::vector<Picture> strikes;  // one per strike size, in their order
    };

    // Identifies the pictures a font's bytes make with this build's sizes and ranges.
    static std::uint64_t Key(std::string_view fontBytes);
    // The slow part: every picture, from the font's bytes. False with error when they are no font.
    static bool Make(std::string_view fontBytes, GlyphPictures& out, std::string& error);

    bool Save(const std::filesystem::path& file, std::string& error) const;
    // False with error when the file is missing, unreadable, cut short, not such a file, or made
    // with another key; out is then left empty.
    static bool Read(const std::filesystem::path& file, std::uint64_t key, GlyphPictures& out, std::string& error);
    // The file the build makes beside a font (NAME.glyphs for NAME.ttf).
    static std::filesystem::path BakedFile(const std::filesystem::path& fontFile);

    std::uint64_t key = 0;
    std::vector<Entry> glyphs;  // in code point order
};

}
