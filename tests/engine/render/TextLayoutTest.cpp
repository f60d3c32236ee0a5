#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/Utf8.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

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
        delete font_;
        delete atlas_;
    }
    static inline TextureAtlas* atlas_ = nullptr;
    static inline Font* font_ = nullptr;
    TextLayout layout_;
    std::vector<GlyphQuad> glyphs_;
};

// Where the outlines lie: each glyph's picture holds the distance field's spread around them.
Rect2D Ink(const std::vector<GlyphQuad>& glyphs, float size) {
    const float spread = static_cast<float>(Font::kSpread) * size / Font::kBaseSize;
    Rect2D ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const GlyphQuad& g : glyphs) {
        ink.min = glm::min(ink.min, g.rect.min + spread);
        ink.max = glm::max(ink.max, g.rect.max - spread);
    }
    return ink;
}

TEST_F(TextLayoutTest, AlignsInsideTheBoxAndTheInkStaysInside) {
    const Rect2D box{{100, 50}, {500, 150}};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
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
        const float anchor = c.h == HorizontalAlign::Left ? used.min.x : c.h == HorizontalAlign::Right ? used.max.x : used.Center().x;
        const float want = c.h == HorizontalAlign::Left ? box.min.x : c.h == HorizontalAlign::Right ? box.max.x : box.Center().x;
        EXPECT_NEAR(anchor, want, 0.5f);
        EXPECT_NEAR(used.Width(), font_->MeasureWidth("Score 1250", 32.0f), 0.01f);
    }
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndBreaksAtNewlines) {
    const Rect2D narrow{{0, 0}, {font_->MeasureWidth("YOUR SCORE", 24.0f) + 1.0f, 400}};
    glyphs_.clear();
    const Rect2D used = layout_.Layout(*font_, "GAME OVER YOUR SCORE", {24.0f, HorizontalAlign::Left, VerticalAlign::Top, true},
                                       narrow, glyphs_);
    EXPECT_NEAR(used.Height(), 2.0f * font_->LineHeight() * 24.0f / Font::kBaseSize, 0.01f);
    EXPECT_LE(used.Width(), narrow.Width());
    glyphs_.clear();
    const Rect2D lines = layout_.Layout(*font_, "A\nB\n", {24.0f}, narrow, glyphs_);
    EXPECT_EQ(glyphs_.size(), 2u);
    EXPECT_NEAR(lines.Height(), 3.0f * font_->LineHeight() * 24.0f / Font::kBaseSize, 0.01f);
    // A word longer than the box stays whole on its line rather than vanishing.
    glyphs_.clear();
    layout_.Layout(*font_, "Supercalifragilistic", {24.0f, HorizontalAlign::Left, VerticalAlign::Top, true}, {{0, 0}, {20, 100}},
                   glyphs_);
    EXPECT_EQ(glyphs_.size(), 20u);
}

TEST_F(TextLayoutTest, CoversEuropeanTextAndShowsTheRestAsQuestionMarks) {
    for (char32_t c : {U'Ä', U'ß', U'é', U'ł', U'Я', U'€', U'—'}) EXPECT_TRUE(font_->HasGlyph(c)) << static_cast<int>(c);
    EXPECT_FALSE(font_->HasGlyph(U'漢'));
    EXPECT_EQ(font_->GlyphFor(U'漢').codepoint, U'?');
    glyphs_.clear();
    // Broken UTF-8 (a lone continuation byte, a cut sequence) draws boxes, never stops.
    layout_.Layout(*font_, "ok\x80\xE2\x82", {24.0f}, {{0, 0}, {400, 100}}, glyphs_);
    EXPECT_EQ(glyphs_.size(), 5u);
    EXPECT_EQ(font_->GlyphFor(0xFFFD).codepoint, 0xFFFDu);
}

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    struct Case {
        std::string text;
        std::u32string want;
    };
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
    EXPECT_EQ(font.GlyphCount(), 0u);
}

}
}
