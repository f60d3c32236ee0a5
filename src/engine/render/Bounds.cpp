#include "engine/render/Bounds.h"

#include <glm/common.hpp>

#include <cmath>

namespace Korvan::Engine {

Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max) {
    const glm::vec3 lo = glm::min(min, max);
    const glm::vec3 hi = glm::max(min, max);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(glm::vec3 point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    // The box's centre moves with the matrix; its half-size spreads over the world axes by the
    // absolute values of the matrix's linear part, which is the hull of the eight corners.
    const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
    glm::vec3 e{0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) e[row] += std::fabs(matrix[col][row]) * extents[col];
    }
    return {c, e};
}

}
