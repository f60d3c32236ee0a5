#pragma once
#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::Engine {

// Builds meshes from simple shapes in code: cars, road pieces, rails, lamps and trees are made of
// these. Each shape is placed through the current placement (SetPlacement) and painted in one
// colour per call (linear RGBA, multiplied by the material's). Triangles always face outward:
// every one is wound by its vertices' normals, so a shape cannot come out inside out.
class MeshBuilder final {
public:
    // Shapes added from now on are carried through matrix (the identity until set).
    void SetPlacement(const glm::mat4& matrix);
    void ResetPlacement() { SetPlacement(glm::mat4(1.0f)); }

    // A white flat-faced box of the given half-size at center, turned by rotation about its centre
    // (for parts whose colour comes from their material alone).
    MeshBuilder& AddBox(glm::vec3 halfExtents, glm::vec3 center, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Flat-faced box.
    void Box(glm::vec3 center, glm::vec3 halfExtents, glm::vec4 color);
    // Box whose edges and corners are rounded by radius (clamped to the smallest half-size),
    // smooth-shaded; segments per face side (2..32) set how round.
    void RoundedBox(glm::vec3 center, glm::vec3 halfExtents, float radius, int segments, glm::vec4 color);
    // Cylinder around axis (any length), through center, closed by flat caps unless caps is false.
    void Cylinder(glm::vec3 center, glm::vec3 axis, float radius, float halfLength, int segments, glm::vec4 color,
                  bool caps = true);
    // A car wheel turning about x: tread and side walls in tyreColor, a rim with five spokes in
    // rimColor on the outer face (toward outward, +1 or -1 along x) so that turning shows.
    void Wheel(glm::vec3 center, float radius, float width, glm::vec4 tyreColor, glm::vec4 rimColor, float outward = 1.0f,
               int segments = 20);
    // Cone from a base disc (closed) to its tip along axis.
    void Cone(glm::vec3 baseCenter, glm::vec3 axis, float radius, float height, int segments, glm::vec4 color);
    void Sphere(glm::vec3 center, float radius, int rings, int segments, glm::vec4 color);
    // A flat rectangle facing +y at height y between x0..x1 and z0..z1 (road surface, shoulders).
    void PlaneStrip(float x0, float x1, float z0, float z1, float y, glm::vec4 color);
    // Dashes of length dash with gaps of gap along z, between x0 and x1, facing +y (lane markings).
    void DashedStrip(float x0, float x1, float z0, float z1, float y, float dash, float gap, glm::vec4 color);
    // The closed profile (x, y, counter-clockwise, not crossing itself) swept along +z from z0 to
    // z1 with flat sides; caps close the ends (any simple profile, not only convex ones).
    void Extrude(const std::vector<glm::vec2>& profile, float z0, float z1, glm::vec4 color, bool caps = true);
    // One flat four-sided face; it faces the side its corners turn counter-clockwise toward.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);

    bool Empty() const { return positions_.empty(); }
    std::size_t VertexCount() const { return positions_.size(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    // The mesh of everything added so far (the builder keeps its shapes and can go on); a mesh
    // with no triangles when nothing was added.
    std::shared_ptr<const Mesh> Build() const;

private:
    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color);
    // Winds the triangle so that it faces its vertices' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // The side of a cylinder, facing away from its axis or (inward) toward it.
    void Tube(glm::vec3 center, glm::vec3 axis, float radius, float halfLength, int segments, glm::vec4 color, bool inward);
    void Ring(glm::vec3 center, glm::vec3 axis, float innerRadius, float outerRadius, int segments, glm::vec4 color);
    void Cap(const std::vector<glm::vec2>& profile, float z, float facing, glm::vec4 color);

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<std::uint32_t> indices_;
    glm::mat4 placement_{1.0f};
    glm::mat3 normalPlacement_{1.0f};
};

}
