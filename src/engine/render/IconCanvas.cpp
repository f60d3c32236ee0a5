/*
 * Rasterises shapes by asking, for each pixel centre near the shape, how far it lies from the
 * outline. Fill, Stroke and Erase only choose parameters; Paint does the work for all three. It
 * visits the shape variant twice: BoundsOf limits the pixels to scan, and DistanceTo gives the
 * signed distance that becomes coverage. A new shape type therefore needs an overload in both
 * visitors. Calls take effect in order, each working on the alpha left by the ones before.
 */
#include "engine/render/IconCanvas.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::Engine {

namespace {

// Starts inside out, so the first point folded in by min and max replaces both corners.
struct Box {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
};

// Screen directions turn clockwise from up, and y grows downward.
glm::vec2 Direction(float degrees) {
    const float r = glm::radians(degrees);
    // 0 degrees gives (0, -1), up; 90 gives (1, 0), right.
    return {std::sin(r), -std::cos(r)};
}

struct DistanceTo {
    glm::vec2 p;

    float operator()(const IconCircle& s) const { return glm::length(p - s.centre) - s.radius; }
    float operator()(const IconRing& s) const {
        // Distance from the middle radius less half the thickness: with inner 4 and outer 10, a
        // point 8 from the centre gives |8 - 7| - 3 = -2, inside.
        return std::abs(glm::length(p - s.centre) - (s.inner + s.outer) * 0.5f) - (s.outer - s.inner) * 0.5f;
    }
    float operator()(const IconRoundedRect& s) const {
        const glm::vec2 half = (s.max - s.min) * 0.5f;
        const float r = std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
        // Folds the point into one quadrant, measured from the corner arc's centre. With half
        // sizes 10, radius 2 and an offset of (11, 12), q is (3, 4) and the distance 5 - 2 = 3.
        const glm::vec2 q = glm::abs(p - (s.min + s.max) * 0.5f) - half + r;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    float operator()(const IconPolygon& s) const {
        const std::size_t n = s.points.size();
        if (n < 3) return std::numeric_limits<float>::max();
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const glm::vec2 a = s.points[j], b = s.points[i];
            const glm::vec2 edge = b - a, toP = p - a;
            // Clamping keeps the nearest point on the edge itself; a zero-length edge counts as
            // its point a.
            const float along = glm::dot(edge, edge) > 0.0f ? std::clamp(glm::dot(toP, edge) / glm::dot(edge, edge), 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, glm::length(toP - edge * along));
            // Crossings of a ray to +x decide inside for any simple polygon, convex or not.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * edge.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    }
    float operator()(const IconCapsule& s) const {
        const glm::vec2 ab = s.b - s.a, ap = p - s.a;
        const float len2 = glm::dot(ab, ab);
        const float along = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(ap - ab * along) - s.radius;
    }
    float operator()(const IconSector& s) const {
        const float ring = (*this)(IconRing{s.centre, s.inner, s.outer});
        const float middle = (s.fromDegrees + s.toDegrees) * 0.5f;
        const float half = glm::radians(std::abs(s.toDegrees - s.fromDegrees) * 0.5f);
        const glm::vec2 d = p - s.centre;
        // In the slice's own frame: u along its middle direction, v away from it on either side.
        const glm::vec2 q{std::abs(glm::dot(d, Direction(middle + 90.0f))), glm::dot(d, Direction(middle))};
        const glm::vec2 side{std::sin(half), std::cos(half)};
        // Cross product with the border direction: positive outside the slice, negative inside.
        // Behind the centre the border's line no longer counts, so the next line measures to the
        // centre instead.
        float wedge = q.x * side.y - q.y * side.x;
        if (wedge > 0.0f && glm::dot(q, side) < 0.0f) wedge = glm::length(q);
        return std::max(ring, wedge);
    }
};

struct BoundsOf {
    Box operator()(const IconCircle& s) const { return {s.centre - s.radius, s.centre + s.radius}; }
    Box operator()(const IconRing& s) const { return {s.centre - s.outer, s.centre + s.outer}; }
    Box operator()(const IconRoundedRect& s) const { return {s.min, s.max}; }
    Box operator()(const IconPolygon& s) const {
        Box box;
        for (glm::vec2 point : s.points) {
            box.min = glm::min(box.min, point);
            box.max = glm::max(box.max, point);
        }
        return box;
    }
    Box operator()(const IconCapsule& s) const { return {glm::min(s.a, s.b) - s.radius, glm::max(s.a, s.b) + s.radius}; }
    // The whole ring's box is larger than the slice, which costs some empty pixels but cuts
    // nothing off.
    Box operator()(const IconSector& s) const { return {s.centre - s.outer, s.centre + s.outer}; }
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}

IconCanvas::IconCanvas(int width, int height) : image_(std::max(width, 0), std::max(height, 0), {255, 255, 255, 0}) {}

float IconCanvas::Distance(const IconShape& shape, glm::vec2 p) { return std::visit(DistanceTo{p}, shape); }

void IconCanvas::Fill(const IconShape& shape, glm::vec4 color, float feather) { Paint(shape, 0.0f, feather, color, Mode::Over); }

void IconCanvas::Stroke(const IconShape& shape, float width, glm::vec4 color) {
    // Paint reads a zero band as a request to fill, so a stroke without width must stop here.
    if (width > 0.0f) Paint(shape, width, 1.0f, color, Mode::Over);
}

void IconCanvas::Erase(const IconShape& shape, float feather, float amount) {
    // Only the alpha matters when erasing; it carries the amount.
    Paint(shape, 0.0f, feather, {0.0f, 0.0f, 0.0f, std::clamp(amount, 0.0f, 1.0f)}, Mode::Erase);
}

void IconCanvas::Paint(const IconShape& shape, float band, float feather, glm::vec4 color, Mode mode) {
    if (image_.Empty() || color.a <= 0.0f) return;
    feather = std::max(feather, 1e-3f);
    const Box box = std::visit(BoundsOf{}, shape);
    const float reach = band * 0.5f + feather + 1.0f;
    // Clipping to the image leaves an empty range, and so no work, for a shape wholly off the
    // canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(box.min.x - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.min.y - reach)));
    const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(box.max.x + reach)));
    const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(box.max.y + reach)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = Distance(shape, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Turns the distance to the outline into one to the stroke's edge: for a band of 4, a
            // pixel 1 inside gives 1 - 2 = -1 and one 3 away gives 1.
            if (band > 0.0f) d = std::abs(d) - band * 0.5f;
            const float coverage = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            std::uint8_t* px = image_.rgba.data() + (static_cast<std::size_t>(y) * image_.width + x) * 4;
            const float below = px[3] / 255.0f;
            if (mode == Mode::Erase) {
                px[3] = Byte(below * (1.0f - coverage * color.a));
                continue;
            }
            const float a = color.a * coverage;
            // Above zero here, since both factors of a are, so the division below holds.
            // Half-opaque red over half-opaque black gives 0.5 + 0.25 = 0.75, and a red of 0.5 /
            // 0.75, stored as 170.
            const float out = a + below * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
                px[c] = Byte((color[c] * a + px[c] / 255.0f * below * (1.0f - a)) / out);
            }
            px[3] = Byte(out);
        }
    }
}

}
