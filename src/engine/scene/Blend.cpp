#include "engine/scene/Blend.h"

#include "engine/core/Maths.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
constexpr float kTiny = 1e-6f;
}

glm::quat Blend::Rotation(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat q = a * (1.0f - t) + b * t;
    const float length = glm::length(q);
    return length > kTiny ? q / length : a;
}

glm::vec3 Blend::Spherical(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return a + (b - a) * t;
    const glm::vec3 ua = a / la;
    const glm::vec3 ub = b / lb;
    const float cosAngle = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float length = la + (lb - la) * t;
    // Directions that agree to the last bit, the common case, have an angle of exactly zero:
    // no need to ask acos for it.
    const float angle = cosAngle == 1.0f ? 0.0f : Maths::Acos(cosAngle);
    if (angle < 1e-4f) return glm::normalize(ua + (ub - ua) * t) * length;
    glm::vec3 toward;  // unit vector at right angles to ua, in the plane of the turn
    if (cosAngle > -0.9999f) {
        toward = glm::normalize(ub - ua * cosAngle);
    } else {
        // Opposite directions: every plane holds the turn; take one through the axis a is least along.
        const glm::vec3 axis = std::abs(ua.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        toward = glm::normalize(axis - ua * glm::dot(axis, ua));
    }
    const float turned = angle * t;
    return (ua * Maths::Cos(turned) + toward * Maths::Sin(turned)) * length;
}

}
