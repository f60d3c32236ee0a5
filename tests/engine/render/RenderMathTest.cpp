/*
 * Checks the maths behind drawing without opening a window: camera projection and the choice of
 * the main camera, frustum culling, PNG pictures and the packing of pictures into an atlas. The
 * camera tests work through WorldToViewportPoint, where x and y run from 0 to 1 across the view
 * and z is the distance ahead. The atlas tests multiply the returned uv coordinates by the atlas
 * size, 64, to get back to texels and then read the stored pixels there.
 */
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::Engine {
namespace {

// Degrees across the view at aspect.
float HorizontalField(const Camera& camera, float aspect) {
    // The aspect scales the tangent of the half angle, not the angle itself. A vertical field of
    // 60 degrees at 9:16 gives tan(30) * 0.5625 = 0.325, which is only about 36 degrees across.
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(camera.VerticalFieldOfView(aspect)) * 0.5f) * aspect));
}

TEST(Camera, NarrowViewportsWidenTheFieldOnlyAsFarAsTheMinimumWidthAsks) {
    Application app;
    Camera& camera = CreateObject("Camera").AddComponent<Camera>();
    for (const float aspect : {16.0f / 9.0f, 1.0f, 9.0f / 16.0f}) {
        EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(aspect), 60.0f) << "no minimum: " << aspect;
    }
    camera.minHorizontalFieldOfView = 60.0f;
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(16.0f / 9.0f), 60.0f);
    // In a square view both fields are equal, so a minimum of 60 is just met and nothing widens.
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(1.0f), 60.0f);
    for (const float aspect : {9.0f / 16.0f, 9.0f / 19.5f}) {
        EXPECT_GT(camera.VerticalFieldOfView(aspect), 60.0f) << aspect;
        // At 9:16 this takes a vertical field of about 91.5 degrees, since tan(30) / 0.5625 =
        // 1.026.
        EXPECT_NEAR(HorizontalField(camera, aspect), 60.0f, 0.01f) << aspect;
    }
    // Meeting the minimum here would take about 170 degrees, so the upper limit of 120 wins and
    // the minimum width is given up.
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0.05f), 120.0f) << "a sliver of a viewport is held short of a fisheye";
    // The projection follows: a point at 25 degrees to the side is in the upright view only with the minimum.
    const glm::vec3 side{std::tan(glm::radians(25.0f)) * 10.0f, 0.0f, 10.0f};
    // The tangent of 25 degrees is 0.466. With the minimum the half width is 0.577, which puts the
    // point at x = 0.90; without it the half width is 0.325 and the point lands at about 1.22,
    // outside the view.
    EXPECT_LT(camera.WorldToViewportPoint(side, 9.0f / 16.0f).x, 1.0f);
    camera.minHorizontalFieldOfView = 0.0f;
    EXPECT_GT(camera.WorldToViewportPoint(side, 9.0f / 16.0f).x, 1.0f);
}

TEST(Camera, ShowsTheLeftHandedWorldUnmirrored) {
    Application app;
    SceneObject& object = CreateObject("Camera");
    object.GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
    Camera& camera = object.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    struct Case {
        const char* name;
        glm::vec3 world;
        float x, y;  // expected viewport side: -1 left/below, 0 centre, 1 right/above
    };
    const Case cases[] = {
        {"ahead", {0, 2, 10}, 0, 0},
        {"to the driver's right", {3, 2, 10}, 1, 0},
        {"to the left", {-3, 2, 10}, -1, 0},
        {"above", {0, 6, 10}, 0, 1},
        {"the road below", {0, 0, 10}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 p = camera.WorldToViewportPoint(c.world, 16.0f / 9.0f);
        // The camera stands at z = -10 and every point at z = 10, so the distance ahead is 20
        // however far the point lies to the side.
        EXPECT_NEAR(p.z, 20.0f, 1e-3f);
        // The narrow band around 0.5 counts as the centre, so rounding does not turn a centred
        // point into a left or right one.
        const auto side = [](float v) { return v > 0.501f ? 1.0f : v < 0.499f ? -1.0f : 0.0f; };
        EXPECT_EQ(side(p.x), c.x);
        EXPECT_EQ(side(p.y), c.y);
    }
    // Turned a quarter to the right (yaw +90), the camera looks down +x.
    object.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The camera has turned but not moved, so a point 10 along +x at its own z lies straight
    // ahead.
    EXPECT_GT(camera.WorldToViewportPoint({10, 2, -10}, 1.0f).z, 9.9f);
    EXPECT_GT(camera.WorldToViewportPoint({10, 2, -15}, 1.0f).x, 0.5f) << "looking along +x, its right is -z";
    object.SetActive(false);
    // With its only camera inactive the scene has no main camera, so callers of Main must be ready
    // for null.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, MainIsTheLowestDepthAndTheFirstEnabledAmongEquals) {
    Application app;
    Camera& game = CreateObject("Game").AddComponent<Camera>();
    SceneObject& panelObject = CreateObject("Panel");
    Camera& panel = panelObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &game) << "equal depths: the first enabled";
    // The depths change after both cameras are enabled, so Main has to go by their present values
    // and not by the order at the time they were added.
    panel.depth = 1.0f;
    game.depth = 2.0f;
    EXPECT_EQ(Camera::Main(), &panel);
    panelObject.SetActive(false);
    EXPECT_EQ(Camera::Main(), &game);
}

TEST(Frustum, KeepsBoxesThatReachIntoTheView) {
    Application app;
    SceneObject& object = CreateObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
    camera.farClipPlane = 100.0f;
    // The camera object is never moved, so the view starts at the origin and looks down +z.
    const Frustum frustum(camera.ProjectionMatrix(1.0f) * camera.ViewMatrix());
    struct Case {
        const char* name;
        Bounds box;
        bool in;
    };
    // Each box is a centre and half-sizes. The view is 60 degrees wide, so at a distance of 20 it
    // reaches about 11.5 to the side. The straddling box has its centre outside at 20 but begins
    // at 11, which shows that the whole box is tested and not just its centre.
    const Case cases[] = {
        {"ahead", {{0, 0, 20}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -5}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 150}, {1, 1, 1}}, false},
        {"far to the side", {{100, 0, 20}, {1, 1, 1}}, false},
        {"straddling the side plane", {{20, 0, 20}, {9, 1, 1}}, true},
        {"around the camera", {{0, 0, 0}, {2, 2, 2}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.Intersects(c.box), c.in) << c.name;
}

TEST(PixelImage, SavesAndLoadsPngAndRefusesWhatIsNotOne) {
    Testing::TempDir dir;
    PixelImage picture(3, 2, {10, 20, 30, 255});
    // Unequal sides and one odd pixel in the last corner would bring out swapped axes or flipped
    // rows.
    picture.Set(2, 1, {200, 100, 50, 128});
    std::string error;
    // Nothing here makes the "sub" folder, so saving has to create it.
    ASSERT_TRUE(picture.SavePng(dir / "sub" / "p.png", error)) << error;
    PixelImage loaded;
    ASSERT_TRUE(PixelImage::LoadPng(dir / "sub" / "p.png", loaded, error)) << error;
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    EXPECT_EQ(loaded.rgba, picture.rgba);
    EXPECT_EQ(loaded.At(5, 5), glm::u8vec4(0)) << "outside reads as clear";

    Testing::WriteText(dir / "bad.png", "PNG? no");
    EXPECT_FALSE(PixelImage::LoadPng(dir / "bad.png", loaded, error));
    EXPECT_FALSE(PixelImage::LoadPng(dir / "none.png", loaded, error));
    // A picture without pixels is refused before a file appears.
    EXPECT_FALSE(PixelImage().SavePng(dir / "empty.png", error));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST(TextureAtlas, PacksUntilFullThenRefuses) {
    TextureAtlas atlas(64);
    const AtlasRegion white = atlas.White();
    EXPECT_TRUE(white.Valid());
    int placed = 0;
    // The revision lets a holder of the atlas notice that its pixels have changed, so it has to
    // grow with each picture placed.
    std::uint64_t revision = atlas.Revision();
    // Forty is only a stop for the loop; the atlas is full long before that.
    for (int i = 0; i < 40; ++i) {
        const AtlasRegion region = atlas.Add(PixelImage(14, 14, {255, 0, 0, 255}));
        if (!region.Valid()) break;
        ++placed;
        EXPECT_GT(atlas.Revision(), revision);
        revision = atlas.Revision();
        // The atlas size is a power of two, so texel edges divided by 64 are exact in a float and
        // the cast cannot fall one texel short.
        const int x = static_cast<int>(region.uvMin.x * 64.0f), y = static_cast<int>(region.uvMin.y * 64.0f);
        EXPECT_EQ(atlas.Pixels().At(x, y), glm::u8vec4(255, 0, 0, 255));
        EXPECT_EQ(atlas.Pixels().At(x - 1, y), glm::u8vec4(0)) << "a clear border around each picture";
    }
    // 16 px cells with their borders: three beside the white block, then four a row.
    EXPECT_EQ(placed, 15);
    // This picture is wider than the atlas itself, so it would be refused even by an empty one.
    EXPECT_FALSE(atlas.Add(PixelImage(65, 1)).Valid());
}

// The painter keeps its glyphs in a single-channel atlas: the same places and the same values
// as an RGBA one copies into its four channels, and no room for what has colour.
TEST(TextureAtlas, AGrayAtlasHoldsWhatAnRgbaOneHoldsInOneChannel) {
    TextureAtlas rgba(64), gray(64, TextureAtlas::Channels::Gray);
    // The gray atlas keeps no white block, so White gives an invalid region that must not be drawn
    // from.
    EXPECT_FALSE(gray.White().Valid());
    EXPECT_FALSE(gray.Add(PixelImage(2, 2, {255, 255, 255, 255})).Valid());
    EXPECT_TRUE(gray.Pixels().rgba.empty());
    // One byte for each texel, 4096 in all.
    ASSERT_EQ(gray.GrayPixels().size(), 64u * 64u);
    const std::uint8_t picture[3 * 2] = {10, 20, 30, 40, 50, 60};
    rgba.AddGray(picture, 3, 2);  // beside the white block
    const AtlasRegion a = rgba.AddGray(picture, 3, 2);
    gray.AddGray(picture, 3, 2);
    // The second copy is the one compared, so that a picture already stands to its left when the
    // border between them is checked.
    const AtlasRegion b = gray.AddGray(picture, 3, 2);
    ASSERT_TRUE(b.Valid());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int ax = static_cast<int>(a.uvMin.x * 64.0f) + x, ay = static_cast<int>(a.uvMin.y * 64.0f) + y;
            const int bx = static_cast<int>(b.uvMin.x * 64.0f) + x, by = static_cast<int>(b.uvMin.y * 64.0f) + y;
            // The picture is stored row by row, three bytes to a row: x = 2, y = 1 reads byte 5,
            // which is 60.
            const std::uint8_t v = picture[y * 3 + x];
            EXPECT_EQ(rgba.Pixels().At(ax, ay), glm::u8vec4(v));
            EXPECT_EQ(gray.GrayPixels()[static_cast<std::size_t>(by * 64 + bx)], v) << x << "," << y;
        }
    }
    const int bx = static_cast<int>(b.uvMin.x * 64.0f), by = static_cast<int>(b.uvMin.y * 64.0f);
    EXPECT_EQ(gray.GrayPixels()[static_cast<std::size_t>(by * 64 + bx - 1)], 0) << "a clear border around each picture";
}

// What went in since the painter last looked is where it uploads: every row added, nothing more.
TEST(TextureAtlas, ReportsTheRowsThatChangedSinceItWasLastAsked) {
    TextureAtlas atlas(64, TextureAtlas::Channels::Gray);
    int first = -1, end = -1;
    atlas.TakeChangedRows(first, end);
    // The rows are the half-open range from first up to but not including end, so equal values
    // mean that there is nothing to upload.
    EXPECT_EQ(first, end) << "nothing yet";
    const std::uint8_t tall[1 * 20] = {};
    const std::uint8_t wide[40 * 3] = {};
    const AtlasRegion a = atlas.AddGray(tall, 1, 20);
    const AtlasRegion b = atlas.AddGray(wide, 40, 3);
    atlas.TakeChangedRows(first, end);
    EXPECT_EQ(first, static_cast<int>(a.uvMin.y * 64.0f));
    // Both pictures share a shelf, so the 20 rows of the tall one cover the 3 rows of the wide
    // one.
    EXPECT_EQ(end, static_cast<int>(a.uvMax.y * 64.0f));
    EXPECT_LE(b.uvMax.y * 64.0f, static_cast<float>(end));
    atlas.TakeChangedRows(first, end);
    EXPECT_EQ(first, end) << "forgotten once taken";
    // Two pictures 40 wide cannot stand side by side in 64 texels. Only the new picture's rows may
    // be reported, as the earlier ones have been taken.
    const AtlasRegion c = atlas.AddGray(wide, 40, 3);  // on a new shelf below
    atlas.TakeChangedRows(first, end);
    EXPECT_EQ(first, static_cast<int>(c.uvMin.y * 64.0f));
    EXPECT_EQ(end, static_cast<int>(c.uvMax.y * 64.0f));
}

}
}
