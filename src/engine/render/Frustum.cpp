/*
 * Turns a view-projection matrix into six unit-length planes once, then tests boxes against them
 * by centre and reach.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Korvan::Engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
    // Clip x >= -w reads as dot(row 3 + row 0, p) >= 0, the left plane; the others follow
    // likewise.
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : planes_) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        const glm::vec3 n(plane);
        // The box's reach toward the plane's inside.
        const float reach = box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
        if (glm::dot(n, box.center) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}
