/*
 * Checks that a sheet of named pictures comes back unchanged from its file and that Read turns
 * down foreign or damaged files. TwoPictures supplies the good data for both tests. The sheet's
 * key is stored in the file and has to match the key the caller passes to Read. The refusal test
 * overwrites bytes at fixed offsets, so it depends on the header layout and on the first picture's
 * name staying as they are.
 */
#include "engine/render/SpriteSheet.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvan::Engine {
namespace {

SpriteSheet TwoPictures() {
    SpriteSheet sheet;
    sheet.key = 0x1234'5678'9abc'def0ull;
    PixelImage dot(1, 1, {1, 2, 3, 4});
    PixelImage bar(3, 2, {9, 8, 7, 255});
    bar.Set(2, 1, {0, 0, 0, 0});
    sheet.pictures.emplace_back("icon/dot", dot);
    sheet.pictures.emplace_back("icon/bar", bar);
    return sheet;
}

}

TEST(SpriteSheet, ReadsBackWhatItSaved) {
    Testing::TempDir dir;
    const SpriteSheet saved = TwoPictures();
    std::string error;
    ASSERT_TRUE(saved.Save(dir / "good.sprites", error)) << error;
    SpriteSheet read;
    ASSERT_TRUE(SpriteSheet::Read(dir / "good.sprites", saved.key, read, error)) << error;
    ASSERT_EQ(read.pictures.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.pictures[i].first, saved.pictures[i].first);
        EXPECT_EQ(read.pictures[i].second.width, saved.pictures[i].second.width);
        EXPECT_EQ(read.pictures[i].second.height, saved.pictures[i].second.height);
        EXPECT_EQ(read.pictures[i].second.rgba, saved.pictures[i].second.rgba);
    }
}

// Whatever stands in the file's place, one that is not this build's pictures is refused with a
// reason and leaves nothing half read.
TEST(SpriteSheet, RefusesAFileThatIsNotThisBuildsPictures) {
    Testing::TempDir dir;
    const SpriteSheet saved = TwoPictures();
    std::string error;
    ASSERT_TRUE(saved.Save(dir / "good.sprites", error)) << error;
    const std::string good = Testing::ReadText(dir / "good.sprites");
    // magic 8, format 4, key 8, count 4, then the first picture: name length 4, "icon/dot", width 4.
    std::string hugeCount = good;
    // The last byte of the count, at offsets 20 to 23. If Read reserved room for the count before
    // checking it against the file's size, this would ask for a huge block.
    hugeCount[23] = '\x7f';
    std::string longName = good;
    // The second byte of the name's length; with the low byte first, the length goes from 8 to
    // 264.
    longName[25] = '\x01';
    std::string wide = good;
    // The first picture's width starts at offset 24 + 4 + 8 = 36, after the name's length and its
    // eight letters.
    wide[24 + 4 + 8 + 1] = '\x7f';
    std::string empty = good;
    // All four bytes of the width become zero, so the picture has no pixels.
    for (int i = 0; i < 4; ++i) empty[24 + 4 + 8 + i] = '\0';
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t key;
        const char* error;
    };
    // The message tells which check failed: first the magic, then the key, then the contents.
    // Fifteen bytes hold the magic and the format but only three bytes of the key, so that file
    // counts as cut short. One byte too few and one too many are both refused, so the pictures
    // must end exactly where the file does.
    const Case cases[] = {
        {"another build's drawing", good, saved.key + 1, "made by another build of the game"},
        {"cut short", good.substr(0, good.size() - 1), saved.key, "cut short or broken"},
        {"cut in its header", good.substr(0, 15), saved.key, "cut short or broken"},
        {"longer than its pictures", good + "x", saved.key, "cut short or broken"},
        {"a count beyond the file", hugeCount, saved.key, "cut short or broken"},
        {"a name beyond any name", longName, saved.key, "cut short or broken"},
        {"a picture wider than any", wide, saved.key, "cut short or broken"},
        {"a picture of no pixels", empty, saved.key, "cut short or broken"},
        {"empty", "", saved.key, "not a file of pictures"},
        {"text", "not pictures at all", saved.key, "not a file of pictures"},
    };
    for (const Case& c : cases) {
        Testing::WriteText(dir / "bad.sprites", c.bytes);
        // Read starts from a sheet that already holds pictures, so finding it empty shows that a
        // refusal clears what was there.
        SpriteSheet read = TwoPictures();
        error.clear();
        EXPECT_FALSE(SpriteSheet::Read(dir / "bad.sprites", c.key, read, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(read.pictures.empty()) << c.what;
    }
    SpriteSheet read;
    EXPECT_FALSE(SpriteSheet::Read(dir / "none.sprites", saved.key, read, error));
    EXPECT_EQ(error, "no such file");
}

}
