#pragma once
#include "engine/render/Bounds.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace Korvan::Engine {

// The six planes of a view volume, taken from a view-projection matrix whose clip space runs
// -w..w on every axis; boxes outside any plane are not drawn.
class Frustum final {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0
};

}
