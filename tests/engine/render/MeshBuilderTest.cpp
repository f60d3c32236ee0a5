/*
 * Builds shapes with MeshBuilder and judges the finished meshes by their geometry instead of
 * comparing vertex lists. SignedVolume shows that the triangles enclose the expected volume and
 * are wound outward, while InsideOutTriangles shows that winding and stored normals agree. Both
 * are needed: a mesh with winding and normals flipped together passes the second check but gives a
 * negative volume. Flat strips enclose nothing, so their test looks at index count, normals and
 * bounds.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <map>
#include <utility>

namespace Korvan::Engine {
namespace {

// Volume by the divergence theorem: positive only when every triangle is wound to face out.
double SignedVolume(const Mesh& mesh) {
    double volume = 0.0;
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        // Each term is six times the signed volume of the tetrahedron between the origin and one
        // triangle, hence the division by 6 at the end. For a closed mesh the parts outside the
        // shape cancel, so the shape may stand anywhere; for an open one the result would depend
        // on its position.
        volume += glm::dot(glm::dvec3(p[idx[i]]), glm::cross(glm::dvec3(p[idx[i + 1]]), glm::dvec3(p[idx[i + 2]])));
    }
    return volume / 6.0;
}

// Every triangle faces the way its vertices' normals point.
int InsideOutTriangles(const Mesh& mesh) {
    int wrong = 0;
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        // A triangle without area has a zero cross product, so comparing with <= counts it as
        // wrong as well.
        wrong += glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) <= 0.0f;
    }
    return wrong;
}

TEST(MeshBuilder, ClosedShapesFaceOutwardWithTheirVolume) {
    const float pi = glm::pi<float>();
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        double volume;
        double tolerance;  // relative
    };
    const std::vector<glm::vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 4, not convex
    // The same outline in the opposite order: Extrude has to give outward faces whichever way its
    // outline runs.
    std::vector<glm::vec2> clockwise(lShape.rbegin(), lShape.rend());
    // Boxes are given by half-sizes, so {1, 0.5, 2} measures 2 x 1 x 4 = 8. Curved shapes get a
    // looser tolerance because flat facets cut inside the true surface: a 64-sided polygon with
    // its corners on the circle covers about 0.16 percent less area.
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.Box({1, 2, 3}, {1.0f, 0.5f, 2.0f}, glm::vec4(1)); }, 8.0, 1e-5},
        {"turned box", [](MeshBuilder& b) { b.AddBox({1.0f, 0.5f, 2.0f}, {4, 0, 0}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }, 8.0, 1e-5},
        // Rounding takes the corners away: a full round box of half-size r is a sphere.
        {"rounded box", [](MeshBuilder& b) { b.RoundedBox({0, 0, 0}, {1, 1, 1}, 1.0f, 16, glm::vec4(1)); }, 4.0 / 3.0 * pi, 0.02},
        {"slightly rounded box", [](MeshBuilder& b) { b.RoundedBox({0, 0, 0}, {2, 0.5f, 1}, 0.1f, 6, glm::vec4(1)); },
         8.0 - (8.0 - 4.0 / 3.0 * pi) * 0.001 - 0.01 * (4 - pi) * (4 + 1 + 2) * 2, 0.01},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, {1, 0, 0}, 0.5f, 1.0f, 64, glm::vec4(1)); }, pi * 0.25 * 2.0, 0.01},
        {"cone", [](MeshBuilder& b) { b.Cone({0, 0, 0}, {0, 1, 0}, 1.0f, 3.0f, 64, glm::vec4(1)); }, pi, 0.01},
        {"sphere", [](MeshBuilder& b) { b.Sphere({0, 5, 0}, 2.0f, 24, 48, glm::vec4(1)); }, 4.0 / 3.0 * pi * 8.0, 0.01},
        {"extruded L", [&](MeshBuilder& b) { b.Extrude(lShape, 0.0f, 5.0f, glm::vec4(1)); }, 20.0, 1e-5},
        {"extruded L, clockwise", [&](MeshBuilder& b) { b.Extrude(clockwise, 0.0f, 5.0f, glm::vec4(1)); }, 20.0, 1e-5},
        {"mirrored placement", [](MeshBuilder& b) {
             // The negative x scale reverses the winding unless the builder turns the triangles
             // back, and the y scale doubles the box's volume from 8 to 16.
             b.SetPlacement(glm::scale(glm::mat4(1.0f), {-1.0f, 2.0f, 1.0f}));
             b.Box({1, 0, 0}, {1, 1, 1}, glm::vec4(1));
         }, 16.0, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder builder;
        c.build(builder);
        const auto mesh = builder.Build();
        EXPECT_EQ(InsideOutTriangles(*mesh), 0);
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance);
        EXPECT_EQ(mesh->Colors().size(), mesh->Positions().size());
    }
}

TEST(MeshBuilder, WheelIsClosedAndItsSpokesShowOnTheOutwardSide) {
    for (float outward : {1.0f, -1.0f}) {
        MeshBuilder builder;
        // The two colours differ in red, 0 against 1, which lets the loop below pick out the
        // vertices of the second colour.
        builder.Wheel({0, 0, 0}, 0.35f, 0.25f, {0, 0, 0, 1}, {1, 1, 1, 1}, outward);
        const auto mesh = builder.Build();
        EXPECT_EQ(InsideOutTriangles(*mesh), 0);
        EXPECT_GT(SignedVolume(*mesh), 0.0);
        // Rim-coloured vertices all sit on the outward half.
        for (std::size_t i = 0; i < mesh->Positions().size(); ++i) {
            if (mesh->Colors()[i].r > 0.9f) {
                // Multiplying by outward lets one comparison serve both sides: with outward -1, a
                // vertex at x = -0.1 gives 0.1.
                EXPECT_GT(mesh->Positions()[i].x * outward, 0.0f);
            }
        }
        EXPECT_NEAR(mesh->LocalBounds().extents.y, 0.35f, 1e-4f);
    }
}

TEST(MeshBuilder, FlatStripsFaceUpAndDashesStopAtTheEnd) {
    MeshBuilder builder;
    builder.DashedStrip(-0.1f, 0.1f, 0.0f, 20.0f, 0.01f, 3.0f, 6.0f, {1, 1, 1, 1});
    const auto mesh = builder.Build();
    // Each dash is one quad of two triangles, so it adds six indices.
    EXPECT_EQ(mesh->Indices().size(), 3u * 6u);  // dashes at 0, 9 and 18 (the last cut to 2 m)
    for (const glm::vec3& n : mesh->Normals()) EXPECT_GT(n.y, 0.99f);
    // Uncut, the dash that starts at 18 would run on to 21.
    EXPECT_FLOAT_EQ(mesh->LocalBounds().Max().z, 20.0f);
    EXPECT_TRUE(MeshBuilder().Empty());
}

}
}
