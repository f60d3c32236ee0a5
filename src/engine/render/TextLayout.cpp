/*
 * Turns text into positioned quads in two passes. BreakLines fills lines_ with byte ranges and
 * widths first, because centring and right alignment need a line's whole width before its first
 * glyph is placed. Layout then decodes each range again and appends the quads. Both passes move
 * the pen by the same scaled advance and kerning, and must stay in step or aligned lines drift
 * from their measured widths.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Utf8.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

// A word with no space before it on its line runs past the edge rather than being split. Empty
// text still gives one line of zero width, and a trailing '\n' gives an empty last line.
void TextLayout::BreakLines(const Font& font, std::string_view text, const TextStyle& style, float boxWidth) {
    lines_.clear();
    const float k = style.size / Font::kBaseSize;
    Line line;
    float width = 0.0f;
    // The last place the line can be broken: after a space, with the width up to the space.
    std::size_t breakAt = std::string_view::npos;
    float widthAtBreak = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodepoint(text, i);
        if (cp == U'\n') {
            line.end = start;
            line.width = width;
            lines_.push_back(line);
            line = Line{i, i, 0.0f};
            width = 0.0f;
            breakAt = std::string_view::npos;
            previous = 0;
            continue;
        }
        const float advance = (font.GlyphFor(cp).advance + (previous ? font.Kerning(previous, cp) : 0.0f)) * k;
        // Spaces do not trigger a break, so they may hang past the edge. In a 100 px box with
        // "one", the space and "two" measuring 45, 10 and 50, the last letter would reach 105: the
        // line ends at byte 3 with width 45, and scanning resumes at byte 4.
        if (style.wrap && cp != U' ' && width + advance > boxWidth && breakAt != std::string_view::npos) {
            line.end = breakAt;
            line.width = widthAtBreak;
            lines_.push_back(line);
            // The next line starts after the space; what followed it moves down with it.
            line = Line{breakAt + 1, breakAt + 1, 0.0f};
            // Going back measures the moved word afresh; as each break leaves a space behind, the
            // loop still ends.
            i = breakAt + 1;
            width = 0.0f;
            breakAt = std::string_view::npos;
            previous = 0;
            continue;
        }
        if (cp == U' ') {
            breakAt = start;
            widthAtBreak = width;
        }
        width += advance;
        previous = cp;
    }
    line.end = text.size();
    line.width = width;
    lines_.push_back(line);
}

Rect2D TextLayout::Layout(const Font& font, std::string_view text, const TextStyle& style, const Rect2D& box,
                          std::vector<GlyphQuad>& out) {
    BreakLines(font, text, style, box.Width());
    const float k = style.size / Font::kBaseSize;
    const int strike = Font::StrikeFor(style.size);
    const float strikeScale = strike ? style.size / static_cast<float>(strike) : 0.0f;
    const float lineHeight = font.LineHeight() * k;
    const float total = lineHeight * static_cast<float>(lines_.size());
    float top = box.min.y;
    // Text taller than the box gets a negative offset here and spills over equally above and
    // below.
    if (style.vertical == VerticalAlign::Middle) top = box.min.y + (box.Height() - total) * 0.5f;
    if (style.vertical == VerticalAlign::Bottom) top = box.max.y - total;

    // Left and right start swapped, so that min and max take the sides from the lines.
    Rect2D used{{box.max.x, top}, {box.min.x, top + total}};
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const Line& line = lines_[n];
        float x = box.min.x;
        if (style.horizontal == HorizontalAlign::Center) x = box.min.x + (box.Width() - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right) x = box.max.x - line.width;
        used.min.x = std::min(used.min.x, x);
        used.max.x = std::max(used.max.x, x + line.width);
        // Counting from the top keeps rounding from adding up: a first baseline at 15.2 and a line
        // height of 19.4 give 15, 35 and 54.
        const float baseline = std::round(top + static_cast<float>(n) * lineHeight + font.Ascent() * k);
        char32_t previous = 0;
        const std::string_view part = text.substr(line.begin, line.end - line.begin);
        for (std::size_t i = 0; i < part.size();) {
            const char32_t cp = NextCodepoint(part, i);
            if (previous) x += font.Kerning(previous, cp) * k;
            const Glyph& glyph = font.GlyphFor(cp);
            // The pen keeps its fraction, so rounding each origin never adds up along the line.
            const glm::vec2 origin{std::round(x), baseline};
            if (const GlyphBitmap* bitmap = strike ? font.Bitmap(glyph, strike) : nullptr) {
                const glm::vec2 min = glm::round(origin + bitmap->offset * strikeScale);
                const glm::vec2 size = glm::vec2(static_cast<float>(bitmap->region.width), static_cast<float>(bitmap->region.height)) * strikeScale;
                out.push_back({{min, min + size}, bitmap->region, false});
            } else if (glyph.region.Valid()) {
                const glm::vec2 min = origin + glyph.offset * k;
                const glm::vec2 size = glm::vec2(static_cast<float>(glyph.region.width), static_cast<float>(glyph.region.height)) * k;
                out.push_back({{min, min + size}, glyph.region, true});
            }
            x += glyph.advance * k;
            previous = cp;
        }
    }
    if (used.min.x > used.max.x) used.min.x = used.max.x = box.min.x;
    return used;
}

}
