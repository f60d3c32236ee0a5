/*
 * Checks that a font comes out the same whether its glyph pictures are read from a file beside it
 * or made while loading, and that an unfit file is refused. Pictures go from Make through Save to
 * disk and come back through Font::Load or GlyphPictures::Read. A key computed from the font's
 * bytes ties a pictures file to its font, so Read needs the expected key as well as the path.
 */
#include "engine/render/Font.h"
#include "engine/render/GlyphPictures.h"
#include "engine/render/TextureAtlas.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

namespace Korvan::Engine {
namespace {

const std::filesystem::path kFontFile = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "fonts" / "DejaVuSans.ttf";

// The shipped font with bytes after its tables: it still reads as the same font, but its key is
// its own, so no file the build made matches it.
std::string UnbakedFont() { return Testing::ReadText(kFontFile) + "another build of the font"; }

}

// A start that finds no matching pictures makes them, and gets the very atlas and glyphs that a
// start reading the file of them gets.
TEST(GlyphPictures, AFontFromItsFileMatchesOneThatMadeItsOwn) {
    // Both directories get the same font bytes, hence the same key. They differ only in the
    // pictures file: garbage in one, the saved result of Make in the other.
    Testing::TempDir made, baked;
    const std::string font = UnbakedFont();
    Testing::WriteText(made / "Font.ttf", font);
    Testing::WriteText(made / "Font.glyphs", "garbage where the pictures should be");
    Testing::WriteText(baked / "Font.ttf", font);
    GlyphPictures pictures;
    std::string error;
    ASSERT_TRUE(GlyphPictures::Make(font, pictures, error)) << error;
    ASSERT_TRUE(pictures.Save(baked / "Font.glyphs", error)) << error;

    // Each font fills an atlas of its own, both of equal size and empty at first, so identical
    // glyphs should land in identical places.
    TextureAtlas madeAtlas(2048), bakedAtlas(2048);
    Font madeFont, bakedFont;
    ASSERT_TRUE(madeFont.Load(made / "Font.ttf", madeAtlas, error)) << error;
    ASSERT_TRUE(bakedFont.Load(baked / "Font.ttf", bakedAtlas, error)) << error;
    // A lower limit on the count keeps two fonts that loaded almost nothing from passing as equal.
    EXPECT_GT(bakedFont.GlyphCount(), 700u);
    EXPECT_EQ(bakedFont.GlyphCount(), madeFont.GlyphCount());
    EXPECT_TRUE(bakedAtlas.Pixels().rgba == madeAtlas.Pixels().rgba) << "the atlases differ";
    for (const char32_t c : {U'A', U'g', U'Ж', U'€', U' '}) {
        const Glyph& a = madeFont.GlyphFor(c);
        const Glyph& b = bakedFont.GlyphFor(c);
        EXPECT_EQ(a.codepoint, b.codepoint);
        EXPECT_EQ(a.advance, b.advance);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.region.uvMin, b.region.uvMin);
        const GlyphBitmap* small = bakedFont.Bitmap(b, 12);
        // Bitmap can return null, so both fonts must agree on that first. Only then is the second
        // font's result dereferenced below.
        ASSERT_EQ(small == nullptr, madeFont.Bitmap(a, 12) == nullptr);
        if (small) {
            EXPECT_EQ(small->offset, madeFont.Bitmap(a, 12)->offset);
        }
    }
    EXPECT_EQ(bakedFont.MeasureWidth("Kraftstoff AV", 20.0f), madeFont.MeasureWidth("Kraftstoff AV", 20.0f));
}

// Whatever stands where the pictures should be, a file that is not the one for this font is
// refused with a reason, never read as glyphs.
TEST(GlyphPictures, RefusesAFileThatIsNotTheOneForTheFont) {
    Testing::TempDir dir;
    GlyphPictures pictures;
    std::string error;
    pictures.key = GlyphPictures::Key("a font");
    pictures.glyphs.resize(2);
    pictures.glyphs[0].codepoint = U'A';
    // The picture is 2 by 3, so it needs exactly six pixels.
    pictures.glyphs[0].field = {{1.0f, -7.0f}, 2, 3, {1, 2, 3, 4, 5, 6}};
    pictures.glyphs[1].codepoint = U'B';
    ASSERT_TRUE(pictures.Save(dir / "good.glyphs", error)) << error;
    const std::string good = Testing::ReadText(dir / "good.glyphs");

    // The undamaged file must read back first, so that the refusals further down can be put down
    // to the changes made to it.
    GlyphPictures read;
    ASSERT_TRUE(GlyphPictures::Read(dir / "good.glyphs", pictures.key, read, error)) << error;
    ASSERT_EQ(read.glyphs.size(), 2u);
    EXPECT_EQ(read.glyphs[0].field.pixels, pictures.glyphs[0].field.pixels);
    EXPECT_EQ(read.glyphs[0].field.offset, pictures.glyphs[0].field.offset);
    // A glyph given nothing but a codepoint still comes back with one strike for each size in the
    // font's list.
    EXPECT_EQ(read.glyphs[1].strikes.size(), std::size(Font::kStrikeSizes));

    EXPECT_NE(GlyphPictures::Key("a font"), GlyphPictures::Key("a font, changed"));
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t key;
        const char* error;
    };
    // The count takes bytes 24 to 27, lowest byte first, so this turns 2 into 0xff000002, far more
    // glyphs than the file could hold.
    std::string hugeCount = good;
    hugeCount[27] = '\xff';  // the glyph count's top byte
    std::string wideGlyph = good;
    // The glyphs start after the 28-byte header, and the first width sits 16 bytes further on.
    // Index 47 is its top byte, turning 2 into 0x7f000002.
    wideGlyph[28 + 8 + 8 + 3] = '\x7f';  // the first picture's width
    // The first 14 bytes are enough to be recognised as glyph pictures, so that case reports a cut
    // file, whereas the longer plain text is not recognised at all. One extra byte is refused too:
    // the length must match exactly.
    const Case cases[] = {
        {"another font", good, GlyphPictures::Key("another font"), "made for another font or other sizes"},
        {"cut short", good.substr(0, good.size() - 3), pictures.key, "cut short or broken"},
        {"cut in its header", good.substr(0, 14), pictures.key, "cut short or broken"},
        {"longer than its glyphs", good + "x", pictures.key, "cut short or broken"},
        {"a count beyond the file", hugeCount, pictures.key, "cut short or broken"},
        {"a picture wider than any glyph", wideGlyph, pictures.key, "cut short or broken"},
        {"empty", "", pictures.key, "not a glyph pictures file"},
        {"text", "not pictures at all", pictures.key, "not a glyph pictures file"},
    };
    for (const Case& c : cases) {
        Testing::WriteText(dir / "bad.glyphs", c.bytes);
        // A leftover glyph is put in beforehand, so the result is empty only if the failed read
        // clears it. Clearing the error likewise keeps the previous case's message from passing
        // for this one.
        read.glyphs.resize(1);
        error.clear();
        EXPECT_FALSE(GlyphPictures::Read(dir / "bad.glyphs", c.key, read, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(read.glyphs.empty()) << c.what;
    }
    EXPECT_FALSE(GlyphPictures::Read(dir / "none.glyphs", pictures.key, read, error));
    EXPECT_EQ(error, "no such file");
}

}
