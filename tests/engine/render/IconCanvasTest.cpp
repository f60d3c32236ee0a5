/*
 * Checks the icon painter by measuring the alpha it leaves in the image. Opaque white on a clear
 * canvas makes each pixel's alpha equal to the share of it that the shape covers, so single pixels
 * show where an edge lies and the sum over the canvas gives the shape's area. Other tests cover
 * strokes, the blending of paints, erasing, clipping and shapes without area.
 */
#include "engine/render/IconCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Korvan::Engine {
namespace {

constexpr glm::vec4 kWhite{1.0f};

float Alpha(const IconCanvas& canvas, int x, int y) { return canvas.Image().At(x, y).a / 255.0f; }

// The result is an area in square pixels, provided the canvas was clear, the paint opaque and the
// shape wholly on the canvas.
double SummedCoverage(const IconCanvas& canvas) {
    double sum = 0.0;
    for (int y = 0; y < canvas.Image().height; ++y) {
        for (int x = 0; x < canvas.Image().width; ++x) sum += Alpha(canvas, x, y);
    }
    return sum;
}

TEST(IconCanvas, ACircleIsFullInsideClearOutsideAndHalfOnItsEdge) {
    IconCanvas canvas(64, 64);
    // Pixel centres sit at +0.5: centred at 32.5, the pixel at x = 32 + r lies on the edge.
    canvas.Fill(IconCircle{{32.5f, 32.5f}, 20.0f}, kWhite);
    EXPECT_FLOAT_EQ(Alpha(canvas, 32, 32), 1.0f);
    // This pixel's centre is 18 from the circle's centre, 2 inside the edge, and the next one is 2
    // outside. The soft edge must be narrower than that on both sides.
    EXPECT_FLOAT_EQ(Alpha(canvas, 32 + 18, 32), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(canvas, 32 + 22, 32), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(canvas, 2, 2), 0.0f);
    // Eight bits cannot hold exactly one half: 127 / 255 is 0.498 and 128 / 255 is 0.502, hence
    // the tolerance.
    EXPECT_NEAR(Alpha(canvas, 32 + 20, 32), 0.5f, 0.01f);
    EXPECT_NEAR(Alpha(canvas, 32, 32 - 20), 0.5f, 0.01f);
}

TEST(IconCanvas, SummedCoverageMatchesTheExactArea) {
    const std::array<glm::vec2, 3> triangle{{{10.3f, 90.0f}, {50.0f, 8.7f}, {91.2f, 77.0f}}};
    // A star: not convex, so the inside test must count crossings.
    std::array<glm::vec2, 10> star{};
    // Ten corners, 36 degrees apart, alternate between radius 45 and 18. Angles run from straight
    // up, and y grows downwards, so the first tip is at (50, 5).
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? 45.0f : 18.0f;
        star[static_cast<std::size_t>(i)] = {50.0f + r * std::sin(angle), 50.0f - r * std::cos(angle)};
    }
    // The shoelace formula: j trails i and starts at the last corner, which closes the outline.
    // The sum is twice the signed area, and taking its absolute value makes the winding direction
    // irrelevant.
    const auto areaOf = [](std::span<const glm::vec2> p) {
        double twice = 0.0;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) twice += p[j].x * p[i].y - p[i].x * p[j].y;
        return std::abs(twice) * 0.5;
    };
    struct Case {
        const char* name;
        IconShape shape;
        double area;
    };
    // The rounded rectangle loses (4 - pi) * 10 * 10, about 86, at its corners. The capsule is a
    // 16 wide band plus one full circle of radius 8. The sector spans 45 degrees, an eighth of a
    // ring, and fits the canvas only if angle zero points up.
    const Case cases[] = {
        {"triangle", IconPolygon{triangle}, areaOf(triangle)},
        {"star", IconPolygon{star}, areaOf(star)},
        {"circle", IconCircle{{50.0f, 50.0f}, 30.0f}, 3.14159265 * 900.0},
        {"ring", IconRing{{50.0f, 50.0f}, 20.0f, 40.0f}, 3.14159265 * (1600.0 - 400.0)},
        {"rounded rect", IconRoundedRect{{10.0f, 20.0f}, {90.0f, 70.0f}, 10.0f}, 80.0 * 50.0 - (4.0 - 3.14159265) * 100.0},
        {"capsule", IconCapsule{{20.0f, 30.0f}, {80.0f, 70.0f}, 8.0f}, std::hypot(60.0, 40.0) * 16.0 + 3.14159265 * 64.0},
        {"sector", IconSector{{50.0f, 95.0f}, 10.0f, 90.0f, -22.5f, 22.5f}, 3.14159265 * (8100.0 - 100.0) / 8.0},
    };
    for (const Case& c : cases) {
        IconCanvas canvas(100, 100);
        canvas.Fill(c.shape, kWhite);
        EXPECT_NEAR(SummedCoverage(canvas), c.area, c.area * 0.01) << c.name;
    }
}

TEST(IconCanvas, AStrokeIsAsWideAsAskedAndCentredOnTheOutline) {
    IconCanvas canvas(100, 100);
    canvas.Stroke(IconCircle{{50.0f, 50.0f}, 30.0f}, 6.0f, kWhite);
    // The stroke reaches 3 to each side, from radius 27 to 33. That ring's area, pi * (33 * 33 -
    // 27 * 27), equals circumference times width, about 1131.
    EXPECT_NEAR(SummedCoverage(canvas), 2.0 * 3.14159265 * 30.0 * 6.0, 2.0 * 3.14159265 * 30.0 * 6.0 * 0.01);
    EXPECT_FLOAT_EQ(Alpha(canvas, 50, 50), 0.0f) << "a stroke leaves the inside clear";
    EXPECT_FLOAT_EQ(Alpha(canvas, 80, 50), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(canvas, 86, 50), 0.0f);
}

TEST(IconCanvas, ColoursCompositeOverInStraightAlpha) {
    IconCanvas canvas(8, 8);
    const IconRoundedRect all{{0.0f, 0.0f}, {8.0f, 8.0f}, 0.0f};
    // On a clear pixel the colour is the paint's own, whatever its alpha.
    canvas.Fill(all, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(canvas.Image().At(3, 3), glm::u8vec4(255, 0, 0, 128));
    // Half blue over half red: alpha 0.5 + 0.5 × 0.5, colour weighted 2 : 1 toward the top paint.
    canvas.Fill(all, {0.0f, 0.0f, 1.0f, 0.5f});
    const glm::u8vec4 mixed = canvas.Image().At(3, 3);
    // The first paint was already rounded to 128 when stored, so the blend may be off by one.
    EXPECT_NEAR(mixed.a, 191, 1);
    EXPECT_NEAR(mixed.b, 170, 1);
    EXPECT_NEAR(mixed.r, 85, 1);
    EXPECT_EQ(mixed.g, 0);
    // Opaque paint hides what is under it; erasing takes alpha away and leaves the colour.
    canvas.Fill(all, {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(canvas.Image().At(3, 3), glm::u8vec4(0, 255, 0, 255));
    // Taking away 0.75 of the alpha leaves 255 * 0.25 = 63.75, which rounds to 64.
    canvas.Erase(all, 1.0f, 0.75f);
    EXPECT_EQ(canvas.Image().At(3, 3), glm::u8vec4(0, 255, 0, 64));
}

TEST(IconCanvas, ShapesOffTheCanvasAreClippedAndDegenerateOnesDrawNothing) {
    IconCanvas canvas(16, 16);
    // The circle reaches from x = -300 to 100, so it covers the whole canvas although its centre
    // lies far outside.
    canvas.Fill(IconCircle{{-100.0f, 8.0f}, 200.0f}, kWhite);
    EXPECT_FLOAT_EQ(Alpha(canvas, 15, 15), 1.0f);
    IconCanvas empty(16, 16);
    const std::array<glm::vec2, 2> line{{{0.0f, 0.0f}, {16.0f, 16.0f}}};
    empty.Fill(IconPolygon{line}, kWhite);
    empty.Fill(IconCircle{{8.0f, 8.0f}, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_EQ(SummedCoverage(empty), 0.0);
    // A zero or negative size gives an empty image, and filling it must do nothing.
    IconCanvas none(0, -3);
    none.Fill(IconCircle{{0.0f, 0.0f}, 5.0f}, kWhite);
    EXPECT_TRUE(none.Image().Empty());
}

}
}
