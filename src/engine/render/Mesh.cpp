/*
 * Holds triangle lists that are checked once, at construction, so that users such as GpuMeshCache
 * can index them without checks of their own. The constructor drops colour or normal lists of the
 * wrong length, removes unusable triangles and then measures the bounds. Box builds its lists face
 * by face and goes through the same constructor.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <glm/common.hpp>

#include <utility>

namespace Korvan::Engine {

Mesh::Mesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<std::uint32_t> indices)
    : Mesh(std::move(positions), std::move(normals), {}, std::move(indices)) {}

Mesh::Mesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec4> colors,
           std::vector<std::uint32_t> indices)
    : positions_(std::move(positions)), normals_(std::move(normals)), colors_(std::move(colors)), indices_(std::move(indices)) {
    if (!colors_.empty() && colors_.size() != positions_.size()) {
        Log::Warn("Mesh: {} colours for {} vertices; the colours are dropped", colors_.size(), positions_.size());
        colors_.clear();
    }
    // An empty list is the agreed sign for no normals; GpuMeshCache then gives each vertex (0, 1,
    // 0).
    if (!normals_.empty() && normals_.size() != positions_.size()) {
        Log::Warn("Mesh: {} normals for {} vertices; the normals are dropped", normals_.size(), positions_.size());
        normals_.clear();
    }
    // Whole triangles only: one that names a missing vertex goes, and so does a trailing partial one.
    std::size_t kept = 0;
    // With 4 vertices, the indices 0 1 2, 0 2 9, 1 have a whole part of 6; the second triple names
    // vertex 9, so 3 are kept and 4 dropped.
    const std::size_t whole = indices_.size() - indices_.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
        // Compacts in place: kept never passes i, so no unread index is overwritten.
        indices_[kept++] = a;
        indices_[kept++] = b;
        indices_[kept++] = c;
    }
    if (kept != indices_.size()) {
        Log::Warn("Mesh: {} of {} indices do not make whole triangles of the {} vertices and are dropped",
                  indices_.size() - kept, indices_.size(), positions_.size());
        indices_.resize(kept);
    }
    if (positions_.empty()) return;
    glm::vec3 lo = positions_[0];
    glm::vec3 hi = positions_[0];
    for (const glm::vec3& p : positions_) {
        // Vertices that no triangle uses still widen the bounds.
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<const Mesh> Mesh::Box(glm::vec3 halfExtents, glm::vec3 center) {
    // A negative half-size would mirror the box and turn its winding inside out.
    const glm::vec3 h = glm::abs(halfExtents);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    positions.reserve(24);
    normals.reserve(24);
    indices.reserve(36);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n{0.0f};
            n[axis] = sign;
            // Two axes across the face, ordered so that the triangles wind counter-clockwise seen
            // from outside.
            glm::vec3 u{0.0f};
            glm::vec3 v{0.0f};
            u[(axis + 1) % 3] = 1.0f;
            // The sign makes u cross v equal n on both sides: for -x, y cross -z is -x.
            v[(axis + 2) % 3] = sign;
            const auto base = static_cast<std::uint32_t>(positions.size());
            for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                // The bracket is a corner of the cube from -1 to 1, which h then stretches.
                // Corners are not shared between faces, so each face keeps its own flat normal.
                positions.push_back(center + (n + u * a + v * b) * h);
                normals.push_back(n);
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
        }
    }
    return std::make_shared<const Mesh>(std::move(positions), std::move(normals), std::move(indices));
}

}
