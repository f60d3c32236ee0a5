#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// An axis-aligned box: centre and half-size, in whatever frame its owner says.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size along each axis, never negative

    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    // Grows this box to hold other as well.
    void Encapsulate(const Bounds& other);
    bool Contains(glm::vec3 point) const;
    // The axis-aligned box around this box once carried through matrix (all eight corners).
    Bounds Transformed(const glm::mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

}
