#pragma once
#include <glm/vec2.hpp>

namespace Korvan::Engine {

// A screen rectangle in pixels, y growing downward from the top-left corner.
struct Rect2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect2D&) const = default;
};

}
