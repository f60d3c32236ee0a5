#pragma once
#include <glm/vec2.hpp>

namespace Korvan::Engine {

// An axis-aligned rectangle: x, y its top-left corner, y growing downward (screen order).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the far edges, so two widgets that share an edge never both claim a point.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
};

}
