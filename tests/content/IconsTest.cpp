/*
 * Checks the icon and wheel pictures by reading their pixels back from the shared sprite store.
 * The fixture empties that store and registers the icons before each of its tests, then empties it
 * again afterwards, so lookups by name find nothing left over. The last test does without the
 * fixture: it compares the pictures baked by the build, read under the current key, with a fresh
 * drawing.
 */
#include "content/Icons.h"

#include "content/IconPictures.h"
#include "engine/render/SpriteSheet.h"

#include "engine/render/Sprites.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Korvan::Content {
namespace {

std::vector<std::string> AllNames() {
    std::vector<std::string> names(Icons::kNames.begin(), Icons::kNames.end());
    // Slices are numbered from 0, as in wheel/segment-0. The list has to stay complete, since its
    // length is also compared with the size of the whole store.
    for (int i = 0; i < Icons::kWheelSegments; ++i) names.push_back("wheel/segment-" + std::to_string(i));
    return names;
}

class IconsTest : public ::testing::Test {
protected:
    IconsTest() {
        Engine::Sprites::Clear();
        Icons::Register();
    }
    ~IconsTest() override { Engine::Sprites::Clear(); }
};

TEST_F(IconsTest, EveryPictureIsRegisteredWithBothInkAndClearPixels) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const Engine::PixelImage* picture = Engine::Sprites::Find(name);
        // An ASSERT leaves the whole test, so the first missing or empty picture ends the loop
        // before its pixels are read.
        ASSERT_NE(picture, nullptr);
        ASSERT_FALSE(picture->Empty());
        // Small enough to share the UI atlas with the font.
        EXPECT_LE(picture->width, 256);
        EXPECT_LE(picture->height, 256);
        int opaque = 0, clear = 0;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                const int alpha = picture->At(x, y).a;
                // Soft edge pixels, with alpha from 1 to 254, count for neither side.
                opaque += alpha == 255;
                clear += alpha == 0;
            }
        }
        // A picture of 128 by 128 has 16384 pixels, so it needs at least 820 opaque and 820 clear
        // ones.
        const int pixels = picture->width * picture->height;
        EXPECT_GT(opaque, pixels / 20);
        EXPECT_GT(clear, pixels / 20);
    }
}

TEST_F(IconsTest, TintedIconsAreWhiteWhereTheyAreDrawn) {
    for (const char* name : {"icon/pause", "icon/nitro", "icon/horn", "icon/car"}) {
        const Engine::PixelImage& picture = *Engine::Sprites::Find(name);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                // Half-transparent edge pixels must be white too, or a tint would show a darker
                // rim; only fully clear ones may hold another colour.
                if (p.a == 0) continue;
                ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << name << " at " << x << "," << y;
            }
        }
    }
    const glm::u8vec4 coin = Engine::Sprites::Find("icon/coin")->At(64, 100);
    EXPECT_GT(coin.r, coin.b + 100) << "the coin keeps its gold";
}

TEST_F(IconsTest, AWheelSliceLiesInsideItsEighthOfATurnAboveTheCentre) {
    for (int i = 0; i < Icons::kWheelSegments; ++i) {
        SCOPED_TRACE(i);
        const Engine::PixelImage& picture = *Engine::Sprites::Find("wheel/segment-" + std::to_string(i));
        // The wheel's centre is the middle of the bottom edge and y grows downward, so d.y is
        // negative for every pixel. The slice reaches 22.5 degrees to either side of straight up.
        const glm::vec2 centre{picture.width * 0.5f, static_cast<float>(picture.height)};
        const float half = 3.14159265f / 8.0f;
        int outside = 0, inside = 0, insideCells = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - centre;
                const float r = std::hypot(d.x, d.y);
                // Distance past the nearer straight side, px; positive outside the wedge.
                const float past = std::abs(d.x) * std::cos(half) + d.y * std::sin(half);
                const int alpha = picture.At(x, y).a;
                // Pixels within 1 px of a side or the rim are left out, as their alpha may be
                // partial. A pixel 100 px up and 50 px across is about 46.2 - 38.3 = 7.9 px past
                // the side, so it must be clear.
                if (past > 1.0f || r > Icons::kWheelRadius + 1.0f) {
                    outside += alpha > 0;
                } else if (past < -1.0f && r < Icons::kWheelRadius - 1.0f && r > Icons::kWheelRadius * 0.4f) {
                    inside += alpha == 255;
                    ++insideCells;
                }
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(inside, insideCells) << "solid away from the hub";
        // The soft inner edge: see-through at the centre, rising toward the rim.
        EXPECT_LT(picture.At(picture.width / 2, picture.height - 4).a, 40);
        const int middling = picture.At(picture.width / 2, picture.height - Icons::kWheelRadius / 4).a;
        EXPECT_GT(middling, 40);
        EXPECT_LT(middling, 255);
    }
}

TEST_F(IconsTest, RegisteringAgainKeepsThePicturesAsTheyAre) {
    const auto revision = Engine::Sprites::Revision();
    Icons::Register();
    EXPECT_EQ(Engine::Sprites::Revision(), revision);
    // Equal counts also show that registering adds no picture beyond the listed names.
    EXPECT_EQ(Engine::Sprites::All().size(), AllNames().size());
}

// The start reads the pictures the build drew: they must be the ones drawing makes now, or the
// key that should have refused them did not follow the drawing code.
TEST(IconPictures, TheBuildsPicturesAreTheOnesDrawingMakesNow) {
    Engine::SpriteSheet baked;
    std::string why;
    ASSERT_TRUE(Engine::SpriteSheet::ReadBaked(IconPictures::kBakedFile, IconPictures::Key(), baked, why)) << why;
    const Engine::SpriteSheet drawn = IconPictures::Draw();
    // Stops here on a mismatch, so the loop below can index both lists; pictures are compared by
    // position, so their order counts as well.
    ASSERT_EQ(baked.pictures.size(), drawn.pictures.size());
    for (std::size_t i = 0; i < drawn.pictures.size(); ++i) {
        SCOPED_TRACE(drawn.pictures[i].first);
        EXPECT_EQ(baked.pictures[i].first, drawn.pictures[i].first);
        EXPECT_EQ(baked.pictures[i].second.width, drawn.pictures[i].second.width);
        EXPECT_TRUE(baked.pictures[i].second.rgba == drawn.pictures[i].second.rgba) << "the pictures differ";
    }
}

}
}
