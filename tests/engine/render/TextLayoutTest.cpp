/*
 * Follows text from UTF-8 bytes to placed glyphs: NextCodepoint decodes, Font supplies glyphs,
 * widths and small bitmaps, and TextLayout sets the quads inside a box. Small sizes draw from
 * bitmaps made for whole pixel sizes, larger ones from distance fields whose quads are wider than
 * the letters. The suite shares one font and the atlas that holds its pictures. Tests empty
 * glyphs_ before each layout whose quads they count or measure.
 */
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/Utf8.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <filesystem>
#include <string>

namespace Korvan::Engine {
namespace {

const std::filesystem::path kFontFile = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "fonts" / "DejaVuSans.ttf";

// One font made once for the suite: making the distance fields takes a moment.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new TextureAtlas(2048);
        font_ = new Font();
        std::string error;
        ASSERT_TRUE(font_->Load(kFontFile, *atlas_, error)) << error;
    }
    static void TearDownTestSuite() {
        // The font was loaded into the atlas, so it goes first.
        delete font_;
        delete atlas_;
    }
    // GoogleTest makes a new fixture object for each test, so what the suite shares has to be
    // static; layout_ and glyphs_ start fresh every time.
    static inline TextureAtlas* atlas_ = nullptr;
    static inline Font* font_ = nullptr;
    TextLayout layout_;
    std::vector<GlyphQuad> glyphs_;
};

// Where the outlines lie: a distance field's picture holds the field's spread around them.
Rect2D Ink(const std::vector<GlyphQuad>& glyphs, float size) {
    // The spread is counted at the font's base size and shrinks or grows with the text.
    const float spread = static_cast<float>(Font::kSpread) * size / Font::kBaseSize;
    // The rectangle starts inside out, so the first glyph sets all its sides; without glyphs it
    // stays that way.
    Rect2D ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const GlyphQuad& g : glyphs) {
        const float margin = g.distanceField ? spread : 0.0f;
        ink.min = glm::min(ink.min, g.rect.min + margin);
        ink.max = glm::max(ink.max, g.rect.max - margin);
    }
    return ink;
}

bool Whole(float v) { return v == std::round(v); }

TEST_F(TextLayoutTest, AlignsInsideTheBoxAndTheInkStaysInside) {
    const Rect2D box{{100, 50}, {500, 150}};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    // Three pairs are enough to use each horizontal and each vertical alignment once.
    for (const Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top}, Case{HorizontalAlign::Center, VerticalAlign::Middle},
                         Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << "," << static_cast<int>(c.v));
        glyphs_.clear();
        const TextStyle style{32.0f, c.h, c.v, false};
        const Rect2D used = layout_.Layout(*font_, "Score 1250", style, box, glyphs_);
        ASSERT_EQ(glyphs_.size(), 9u) << "nine glyphs with a picture; the space has none";
        const Rect2D ink = Ink(glyphs_, 32.0f);
        EXPECT_GE(ink.min.x, box.min.x - 1.0f);
        EXPECT_LE(ink.max.x, box.max.x + 1.0f);
        EXPECT_GE(ink.min.y, box.min.y);
        EXPECT_LE(ink.max.y, box.max.y);
        // Only the edge or centre that the alignment pins to the box is compared; the opposite
        // edge depends on the width of the text.
        const float anchor = c.h == HorizontalAlign::Left ? used.min.x : c.h == HorizontalAlign::Right ? used.max.x : used.Center().x;
        const float want = c.h == HorizontalAlign::Left ? box.min.x : c.h == HorizontalAlign::Right ? box.max.x : box.Center().x;
        EXPECT_NEAR(anchor, want, 0.5f);
        EXPECT_NEAR(used.Width(), font_->MeasureWidth("Score 1250", 32.0f), 0.01f);
    }
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndBreaksAtNewlines) {
    // The box is one pixel wider than the second half of the text, so the only break that gives
    // two lines is the one between OVER and YOUR.
    const Rect2D narrow{{0, 0}, {font_->MeasureWidth("YOUR SCORE", 24.0f) + 1.0f, 400}};
    glyphs_.clear();
    const Rect2D used = layout_.Layout(*font_, "GAME OVER YOUR SCORE", {24.0f, HorizontalAlign::Left, VerticalAlign::Top, true},
                                       narrow, glyphs_);
    // LineHeight is measured at the base size, so it is scaled to 24 px here.
    EXPECT_NEAR(used.Height(), 2.0f * font_->LineHeight() * 24.0f / Font::kBaseSize, 0.01f);
    EXPECT_LE(used.Width(), narrow.Width());
    glyphs_.clear();
    const Rect2D lines = layout_.Layout(*font_, "A\nB\n", {24.0f}, narrow, glyphs_);
    EXPECT_EQ(glyphs_.size(), 2u);
    // The newline at the end opens a third line, which takes up height but adds no glyph.
    EXPECT_NEAR(lines.Height(), 3.0f * font_->LineHeight() * 24.0f / Font::kBaseSize, 0.01f);
    // A word longer than the box stays whole on its line rather than vanishing.
    glyphs_.clear();
    layout_.Layout(*font_, "Supercalifragilistic", {24.0f, HorizontalAlign::Left, VerticalAlign::Top, true}, {{0, 0}, {20, 100}},
                   glyphs_);
    // All 20 letters are there although the box is only 20 px wide.
    EXPECT_EQ(glyphs_.size(), 20u);
}

TEST_F(TextLayoutTest, CoversEuropeanTextAndShowsTheRestAsQuestionMarks) {
    for (char32_t c : {U'Ä', U'ß', U'é', U'ł', U'Я', U'€', U'—'}) EXPECT_TRUE(font_->HasGlyph(c)) << static_cast<int>(c);
    EXPECT_FALSE(font_->HasGlyph(U'漢'));
    EXPECT_EQ(font_->GlyphFor(U'漢').codepoint, U'?');
    glyphs_.clear();
    // Broken UTF-8 (a lone continuation byte, a cut sequence) draws boxes, never stops.
    layout_.Layout(*font_, "ok\x80\xE2\x82", {24.0f}, {{0, 0}, {400, 100}}, glyphs_);
    // Two letters and three broken bytes, each byte drawn as a replacement of its own.
    EXPECT_EQ(glyphs_.size(), 5u);
    EXPECT_EQ(font_->GlyphFor(0xFFFD).codepoint, 0xFFFDu);
}

TEST_F(TextLayoutTest, SmallTextDrawsFromBitmapsTexelForPixelOnWholePixels) {
    struct Case {
        float size;      // px
        int strike;      // the bitmap size it draws from; 0: the distance fields
        bool texelForPixel;
    };
    // A size between strikes takes the nearest one and is scaled, so 10.67 draws from 11 and 15
    // from 16. The bitmaps end between 20.4 and 20.6 px; above that the distance fields take over.
    const Case cases[] = {
        {8.0f, 8, true},   {11.0f, 11, true},  {20.0f, 20, true},
        {10.67f, 11, false},  // a HUD label at two thirds scale: the nearest strike, a little smaller
        {15.0f, 16, false},   {20.4f, 20, false}, {20.6f, 0, false}, {32.0f, 0, false},
    };
    for (const Case& c : cases) {
        // The box starts at fractions of a pixel, so whole positions can only come from the
        // layout's own rounding.
        for (const float x : {100.0f, 100.3f, 100.75f}) {
            SCOPED_TRACE(testing::Message() << c.size << " px at x " << x);
            EXPECT_EQ(Font::StrikeFor(c.size), c.strike);
            glyphs_.clear();
            layout_.Layout(*font_, "Il/v 59", {c.size}, {{x, 40.3f}, {x + 300.0f, 100.0f}}, glyphs_);
            ASSERT_EQ(glyphs_.size(), 6u);
            for (const GlyphQuad& g : glyphs_) {
                EXPECT_EQ(g.distanceField, c.strike == 0);
                // Distance fields can be drawn at any position, so the whole-pixel rules below do
                // not apply to them.
                if (c.strike == 0) continue;
                EXPECT_TRUE(Whole(g.rect.min.x) && Whole(g.rect.min.y)) << g.rect.min.x << "," << g.rect.min.y;
                // At a strike's exact size one texel covers one pixel. A scaled bitmap only keeps
                // its top-left corner on a whole pixel.
                if (c.texelForPixel) {
                    EXPECT_EQ(g.rect.Width(), static_cast<float>(g.region.width));
                    EXPECT_EQ(g.rect.Height(), static_cast<float>(g.region.height));
                }
            }
        }
    }
}

TEST_F(TextLayoutTest, EveryRowOfAThinStrokeHoldsInkAtEverySmallSize) {
    const PixelImage& pixels = atlas_->Pixels();
    for (const int size : Font::kStrikeSizes) {
        for (const char32_t letter : {U'/', U'l', U'1'}) {
            SCOPED_TRACE(testing::Message() << size << " px, letter " << static_cast<char>(letter));
            const GlyphBitmap* bitmap = font_->Bitmap(font_->GlyphFor(letter), size);
            ASSERT_NE(bitmap, nullptr);
            // The region is given in uv coordinates, so it is turned back into texels to read the
            // atlas directly.
            const int x0 = static_cast<int>(std::lround(bitmap->region.uvMin.x * static_cast<float>(atlas_->Size())));
            const int y0 = static_cast<int>(std::lround(bitmap->region.uvMin.y * static_cast<float>(atlas_->Size())));
            // Inside the clear texel the picture keeps on each side, and past the strokes' cut ends.
            for (int y = 2; y < bitmap->region.height - 2; ++y) {
                float ink = 0.0f;
                // Coverage is summed over the row, so a stroke split between two columns at 0.4
                // each still counts as 0.8.
                for (int x = 0; x < bitmap->region.width; ++x) ink += static_cast<float>(pixels.At(x0 + x, y0 + y).r) / 255.0f;
                EXPECT_GT(ink, 0.5f) << "row " << y;
            }
            for (int x = 0; x < bitmap->region.width; ++x) {
                EXPECT_EQ(pixels.At(x0 + x, y0).r, 0) << "the top row is clear";
            }
        }
    }
    // Bitmap answers both cases with null, so the result has to be checked before its region is
    // read.
    EXPECT_EQ(font_->Bitmap(font_->GlyphFor(U' '), 11), nullptr) << "a blank has no picture";
    EXPECT_EQ(font_->Bitmap(font_->GlyphFor(U'l'), 15), nullptr) << "nor a size that is not made";
}

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    struct Case {
        std::string text;
        std::u32string want;
    };
    // The first two cases hold sequences of one, two, three and four bytes. The broken ones give
    // one replacement character for each bad byte, so the surrogate's three bytes give three.
    const Case cases[] = {
        {"Az", U"Az"},
        {"\xC3\x84\xE2\x82\xAC\xF0\x9F\x9A\x97", U"Ä€🚗"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},      // an overlong '/' is refused byte by byte
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
        {"\xE2\x82", U"\uFFFD\uFFFD"},      // cut short at the end
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        // The loop has no step of its own: NextCodepoint moves i forward and has to pass at least
        // one byte even on broken input, or this would never end.
        for (std::size_t i = 0; i < c.text.size();) got += NextCodepoint(c.text, i);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(Font, MissingOrBrokenFileIsAClearError) {
    Testing::TempDir dir;
    TextureAtlas atlas(64);
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load(dir / "none.ttf", atlas, error));
    EXPECT_EQ(error, "no such file");
    Testing::WriteText(dir / "bad.ttf", "not a font at all, only text");
    EXPECT_FALSE(font.Load(dir / "bad.ttf", atlas, error));
    EXPECT_EQ(error, "not a TrueType font");
    // After two failed loads the font still holds no glyphs.
    EXPECT_EQ(font.GlyphCount(), 0u);
}

}
}
