#pragma once
#include "engine/render/PixelImage.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <variant>

namespace Korvan::Engine {

// Shapes in pixels of the canvas, y downward; a pixel's centre is at (x + 0.5, y + 0.5).
struct IconCircle {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};
struct IconRing {
    glm::vec2 centre{0.0f};
    float inner = 0.0f;  // radius, px
    float outer = 0.0f;  // radius, px
};
struct IconRoundedRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float radius = 0.0f;  // of the corners, px
};
// Any simple polygon, convex or not, in either winding; the points must outlive the call.
struct IconPolygon {
    std::span<const glm::vec2> points;
};
// A line with round ends: every point within radius of the segment.
struct IconCapsule {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    float radius = 0.0f;
};
// A slice of a ring between two directions, in degrees clockwise from up (less than half a turn wide).
struct IconSector {
    glm::vec2 centre{0.0f};
    float inner = 0.0f;  // radius, px
    float outer = 0.0f;  // radius, px
    float fromDegrees = 0.0f;
    float toDegrees = 0.0f;
};
using IconShape = std::variant<IconCircle, IconRing, IconRoundedRect, IconPolygon, IconCapsule, IconSector>;

// Draws flat anti-aliased pictures from signed distances, for icons made in code at load: a pixel's
// coverage is clamp(0.5 - d / feather, 0, 1) at its centre, so a 1-px feather gives a 1-px smooth
// edge. Straight alpha, composited over what is already there. Deterministic; it allocates only its image.
class IconCanvas final {
public:
    // Clear pixels keep the colour white, so that a filtered edge of a tinted white icon stays clean.
    IconCanvas(int width, int height);

    void Fill(const IconShape& shape, glm::vec4 color, float feather = 1.0f);
    // A band of the given width centred on the shape's outline.
    void Stroke(const IconShape& shape, float width, glm::vec4 color);
    // Takes coverage × amount of the alpha away: holes and gaps.
    void Erase(const IconShape& shape, float feather = 1.0f, float amount = 1.0f);

    // Signed distance from p to the shape's outline, px: negative inside.
    static float Distance(const IconShape& shape, glm::vec2 p);

    const PixelImage& Image() const { return image_; }
    PixelImage Take() { return std::move(image_); }

private:
    enum class Mode { Over, Erase };
    void Paint(const IconShape& shape, float band, float feather, glm::vec4 color, Mode mode);

    PixelImage image_;
};

}
