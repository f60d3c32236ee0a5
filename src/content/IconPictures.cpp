#include "content/IconPictures.h"

#include "content/Icons.h"
#include "engine/render/IconCanvas.h"
#include "generated/IconsKey.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

namespace Korvan::Content {

using namespace Engine;

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr int kLarge = 128;  // px
constexpr int kSmall = 64;   // px, for the plain marks

constexpr std::array<glm::vec4, Icons::kWheelSegments> kWheelColours{{
    {0.91f, 0.24f, 0.24f, 1.0f},
    {0.98f, 0.71f, 0.16f, 1.0f},
    {0.26f, 0.72f, 0.36f, 1.0f},
    {0.23f, 0.49f, 0.91f, 1.0f},
}};

// Each icon is drawn on a unit square and scaled: U(x, y) is a point of it in pixels.
class Drawing {
public:
    explicit Drawing(int size) : canvas_(size, size), size_(static_cast<float>(size)) {}

    glm::vec2 U(float x, float y) const { return {x * size_, y * size_}; }
    float U(float length) const { return length * size_; }
    IconCanvas& Canvas() { return canvas_; }

    // A polygon from unit points; the points are kept until the next call.
    IconPolygon Polygon(std::initializer_list<glm::vec2> unit) {
        count_ = 0;
        for (glm::vec2 p : unit) {
            if (count_ < points_.size()) points_[count_++] = U(p.x, p.y);
        }
        return IconPolygon{std::span<const glm::vec2>(points_.data(), count_)};
    }

private:
    IconCanvas canvas_;
    float size_;
    std::array<glm::vec2, 12> points_{};
    std::size_t count_ = 0;
};

PixelImage Pause() {
    Drawing d(kLarge);
    d.Canvas().Fill(IconRoundedRect{d.U(0.25f, 0.2f), d.U(0.42f, 0.8f), d.U(0.05f)}, kWhite);
    d.Canvas().Fill(IconRoundedRect{d.U(0.58f, 0.2f), d.U(0.75f, 0.8f), d.U(0.05f)}, kWhite);
    return d.Canvas().Take();
}

PixelImage Play() {
    Drawing d(kLarge);
    const IconPolygon triangle = d.Polygon({{0.32f, 0.22f}, {0.78f, 0.5f}, {0.32f, 0.78f}});
    d.Canvas().Fill(triangle, kWhite);
    // The stroke rounds the corners.
    d.Canvas().Stroke(triangle, d.U(0.07f), kWhite);
    return d.Canvas().Take();
}

PixelImage Horn() {
    Drawing d(kLarge);
    d.Canvas().Fill(IconRoundedRect{d.U(0.1f, 0.4f), d.U(0.24f, 0.6f), d.U(0.03f)}, kWhite);
    d.Canvas().Fill(d.Polygon({{0.2f, 0.42f}, {0.36f, 0.42f}, {0.6f, 0.2f}, {0.6f, 0.8f}, {0.36f, 0.58f}, {0.2f, 0.58f}}), kWhite);
    d.Canvas().Fill(IconRoundedRect{d.U(0.56f, 0.18f), d.U(0.64f, 0.82f), d.U(0.03f)}, kWhite);
    // Two waves of sound out of the bell.
    for (const float r : {0.13f, 0.25f}) {
        d.Canvas().Fill(IconSector{d.U(0.62f, 0.5f), d.U(r), d.U(r + 0.07f), 50.0f, 130.0f}, kWhite);
    }
    return d.Canvas().Take();
}

PixelImage Nitro() {
    Drawing d(kLarge);
    const IconPolygon bolt = d.Polygon(
        {{0.5f, 0.06f}, {0.72f, 0.06f}, {0.57f, 0.4f}, {0.78f, 0.4f}, {0.4f, 0.94f}, {0.47f, 0.56f}, {0.24f, 0.56f}});
    d.Canvas().Fill(bolt, kWhite);
    d.Canvas().Stroke(bolt, d.U(0.03f), kWhite);
    return d.Canvas().Take();
}

PixelImage Coin() {
    Drawing d(kLarge);
    const glm::vec2 c = d.U(0.5f, 0.5f);
    d.Canvas().Fill(IconCircle{c, d.U(0.46f)}, {0.78f, 0.52f, 0.08f, 1.0f});
    d.Canvas().Fill(IconCircle{c, d.U(0.39f)}, {1.0f, 0.8f, 0.22f, 1.0f});
    d.Canvas().Fill(IconRing{c, d.U(0.3f), d.U(0.33f)}, {0.86f, 0.6f, 0.1f, 1.0f});
    d.Canvas().Fill(IconCapsule{d.U(0.5f, 0.35f), d.U(0.5f, 0.65f), d.U(0.06f)}, {0.86f, 0.6f, 0.1f, 1.0f});
    // A glint at the upper left.
    d.Canvas().Fill(IconSector{c, d.U(0.35f), d.U(0.38f), -75.0f, -25.0f}, {1.0f, 1.0f, 0.85f, 0.8f});
    return d.Canvas().Take();
}

PixelImage Gift() {
    Drawing d(kLarge);
    IconCanvas& canvas = d.Canvas();
    canvas.Fill(IconRoundedRect{d.U(0.14f, 0.34f), d.U(0.86f, 0.5f), d.U(0.04f)}, kWhite);
    canvas.Fill(IconRoundedRect{d.U(0.2f, 0.54f), d.U(0.8f, 0.9f), d.U(0.04f)}, kWhite);
    // The ribbon shows between two thin cuts.
    for (const float x : {0.43f, 0.57f}) canvas.Erase(IconCapsule{d.U(x, 0.3f), d.U(x, 0.95f), d.U(0.015f)});
    for (const float x : {0.36f, 0.64f}) canvas.Fill(IconRing{d.U(x, 0.24f), d.U(0.05f), d.U(0.1f)}, kWhite);
    canvas.Fill(IconCircle{d.U(0.5f, 0.29f), d.U(0.06f)}, kWhite);
    return canvas.Take();
}

PixelImage Star() {
    Drawing d(kLarge);
    std::array<glm::vec2, 10> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? 0.42f : 0.18f;
        points[i] = d.U(0.5f + r * std::sin(angle), 0.54f - r * std::cos(angle));
    }
    const IconPolygon star{points};
    d.Canvas().Fill(star, kWhite);
    d.Canvas().Stroke(star, d.U(0.04f), kWhite);
    return d.Canvas().Take();
}

PixelImage Wrench() {
    Drawing d(kLarge);
    IconCanvas& canvas = d.Canvas();
    canvas.Fill(IconCapsule{d.U(0.26f, 0.74f), d.U(0.64f, 0.36f), d.U(0.075f)}, kWhite);
    canvas.Fill(IconCircle{d.U(0.68f, 0.32f), d.U(0.19f)}, kWhite);
    canvas.Erase(IconCapsule{d.U(0.7f, 0.3f), d.U(0.98f, 0.02f), d.U(0.08f)});
    canvas.Fill(IconCircle{d.U(0.24f, 0.76f), d.U(0.12f)}, kWhite);
    canvas.Erase(IconCircle{d.U(0.24f, 0.76f), d.U(0.045f)});
    return canvas.Take();
}

PixelImage Car() {
    Drawing d(kLarge);
    IconCanvas& canvas = d.Canvas();
    canvas.Fill(IconRoundedRect{d.U(0.06f, 0.46f), d.U(0.94f, 0.72f), d.U(0.08f)}, kWhite);
    canvas.Fill(d.Polygon({{0.22f, 0.5f}, {0.33f, 0.26f}, {0.64f, 0.26f}, {0.8f, 0.5f}}), kWhite);
    canvas.Erase(d.Polygon({{0.31f, 0.46f}, {0.38f, 0.31f}, {0.48f, 0.31f}, {0.48f, 0.46f}}));
    canvas.Erase(d.Polygon({{0.53f, 0.46f}, {0.53f, 0.31f}, {0.61f, 0.31f}, {0.71f, 0.46f}}));
    for (const float x : {0.28f, 0.72f}) {
        canvas.Erase(IconCircle{d.U(x, 0.72f), d.U(0.145f)});
        canvas.Fill(IconCircle{d.U(x, 0.72f), d.U(0.11f)}, kWhite);
        canvas.Erase(IconCircle{d.U(x, 0.72f), d.U(0.035f)});
    }
    return canvas.Take();
}

PixelImage Lock() {
    Drawing d(kSmall);
    IconCanvas& canvas = d.Canvas();
    canvas.Fill(IconSector{d.U(0.5f, 0.42f), d.U(0.13f), d.U(0.21f), -90.0f, 90.0f}, kWhite);
    for (const float x : {0.29f, 0.63f}) canvas.Fill(IconRoundedRect{d.U(x, 0.41f), d.U(x + 0.08f, 0.56f), 0.0f}, kWhite);
    canvas.Fill(IconRoundedRect{d.U(0.2f, 0.5f), d.U(0.8f, 0.9f), d.U(0.07f)}, kWhite);
    canvas.Erase(IconCircle{d.U(0.5f, 0.65f), d.U(0.07f)});
    canvas.Erase(IconCapsule{d.U(0.5f, 0.66f), d.U(0.5f, 0.79f), d.U(0.032f)});
    return canvas.Take();
}

PixelImage Check() {
    Drawing d(kSmall);
    d.Canvas().Fill(IconCapsule{d.U(0.2f, 0.52f), d.U(0.42f, 0.74f), d.U(0.075f)}, kWhite);
    d.Canvas().Fill(IconCapsule{d.U(0.42f, 0.74f), d.U(0.8f, 0.28f), d.U(0.075f)}, kWhite);
    return d.Canvas().Take();
}

PixelImage Close() {
    Drawing d(kSmall);
    d.Canvas().Fill(IconCapsule{d.U(0.25f, 0.25f), d.U(0.75f, 0.75f), d.U(0.075f)}, kWhite);
    d.Canvas().Fill(IconCapsule{d.U(0.75f, 0.25f), d.U(0.25f, 0.75f), d.U(0.075f)}, kWhite);
    return d.Canvas().Take();
}

PixelImage WheelSegment(glm::vec4 colour) {
    const float radius = static_cast<float>(Icons::kWheelRadius);
    const int halfWidth = static_cast<int>(std::ceil(radius * std::sin(3.14159265f / 8.0f))) + 2;
    IconCanvas canvas(2 * halfWidth, Icons::kWheelRadius + 2);
    const glm::vec2 centre{static_cast<float>(halfWidth), static_cast<float>(Icons::kWheelRadius + 2)};
    canvas.Fill(IconSector{centre, 0.0f, radius, -22.5f, 22.5f}, colour);
    const glm::vec4 rim{glm::vec3(colour) * 0.8f, 1.0f};
    canvas.Fill(IconSector{centre, radius - 10.0f, radius, -22.5f, 22.5f}, rim);
    // The slices fade out toward the hub, which the wheel covers with its own cap.
    canvas.Erase(IconCircle{centre, radius * 0.2f}, radius * 0.14f);
    return canvas.Take();
}

}

std::uint64_t IconPictures::Key() { return KORVAN_ICONS_KEY; }

SpriteSheet IconPictures::Draw() {
    SpriteSheet sheet;
    sheet.key = Key();
    PixelImage (*const draw[])() = {Pause, Play, Horn, Nitro, Coin, Gift, Star, Wrench, Car, Lock, Check, Close};
    static_assert(std::size(draw) == Icons::kNames.size());
    for (std::size_t i = 0; i < Icons::kNames.size(); ++i) sheet.pictures.emplace_back(std::string(Icons::kNames[i]), draw[i]());
    for (int i = 0; i < Icons::kWheelSegments; ++i) {
        sheet.pictures.emplace_back(Icons::SegmentName(i), WheelSegment(kWheelColours[static_cast<std::size_t>(i)]));
    }
    return sheet;
}

}
