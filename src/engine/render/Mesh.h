#pragma once
#include "engine/render/Bounds.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::Engine {

// Triangles in an object's own frame, shared by every renderer that draws them. Plain data:
// headless runs keep it for its bounds, the windowed renderer uploads it once.
class Mesh final {
public:
    // A box of the given half-size centred on center, with flat faces (24 vertices, 12 triangles).
    static std::shared_ptr<const Mesh> Box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));

    Mesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<std::uint32_t> indices);
    // With a colour per vertex (linear RGBA 0..1), multiplied by the material's; a list of the wrong
    // length is dropped (the mesh draws white), with a warning line.
    Mesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec4> colors,
         std::vector<std::uint32_t> indices);

    const std::vector<glm::vec3>& Positions() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    // Empty, or one per position.
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // The box around every vertex.
    const Bounds& LocalBounds() const { return bounds_; }

private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}
