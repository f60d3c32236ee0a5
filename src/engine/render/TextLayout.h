#pragma once
#include "engine/render/Font.h"
#include "engine/render/Rect2D.h"

#include <string_view>
#include <vector>

namespace Korvan::Engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24.0f;  // px, the line's em height
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;   // break lines between words to stay inside the box's width
};

// One glyph's place on screen.
struct GlyphQuad {
    Rect2D rect;               // px
    AtlasRegion region;        // its picture in the atlas
    bool distanceField = true; // the picture is a distance field; otherwise a coverage bitmap
};

// Places UTF-8 text in a box: lines from '\n' and, when asked, from word wrapping; each line
// aligned inside the box. Baselines and glyph origins sit on whole pixels, so that small text
// drawn from the font's coverage bitmaps maps texel to pixel and the same letter looks the same
// wherever it falls. Keeps its scratch space, so laying out every frame allocates nothing
// once warmed up.
class TextLayout final {
public:
    // Appends the glyphs of text to out; returns the box the laid-out lines take (their advance
    // widths by their line heights), which can be larger than box when the text does not fit.
    Rect2D Layout(const Font& font, std::string_view text, const TextStyle& style, const Rect2D& box,
                  std::vector<GlyphQuad>& out);

private:
    struct Line {
        std::size_t begin = 0;  // byte range of the text
        std::size_t end = 0;
        float width = 0.0f;     // px
    };
    void BreakLines(const Font& font, std::string_view text, const TextStyle& style, float boxWidth);

    std::vector<Line> lines_;
};

}
