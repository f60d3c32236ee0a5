/*
 * Checks generated car meshes by their geometry, without rendering them. Each test describes a car
 * by a few outline numbers, lets the CarShapes or TrafficBodies builders fill a MeshBuilder, and
 * measures the mesh that comes out. Coverage seen from the side, the direction of normals, the
 * matching of edges and the signed volume stand in for looking at the picture. Outlines are given
 * as (z, y) pairs: z runs along the car, positive towards the nose, and y is height.
 */
#include "content/CarShapes.h"

#include "content/SideProfile.h"
#include "content/TrafficBodies.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace Korvan::Content {
namespace {

// Whether any triangle of the mesh covers the point (z, y) when seen from the side.
bool CoversFromTheSide(const Engine::Mesh& mesh, glm::vec2 point) {
    const auto& p = mesh.Positions();
    const auto& index = mesh.Indices();
    const auto side = [](glm::vec3 v) { return glm::vec2(v.z, v.y); };
    // Twice the signed area of triangle abc; the sign tells on which side of the line ab the point
    // c lies.
    const auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const glm::vec2 a = side(p[index[i]]), b = side(p[index[i + 1]]), c = side(p[index[i + 2]]);
        const float d0 = cross(a, b, point), d1 = cross(b, c, point), d2 = cross(c, a, point);
        const bool negative = d0 < 0 || d1 < 0 || d2 < 0, positive = d0 > 0 || d1 > 0 || d2 > 0;
        // The point is covered when the three signs do not disagree, whichever way the triangle is
        // wound; a point on an edge counts as covered. Triangles seen edge-on are skipped, because
        // a point on their line would give three zeros and pass.
        if (!(negative && positive) && std::fabs(cross(a, b, c)) > 1e-8f) return true;
    }
    return false;
}

TEST(CarShapes, TheLowerBodyLeavesEachWheelInItsArchAndRunsOverIt) {
    struct Case {
        const char* name;
        float noseY, beltY;  // the upper line, low enough to dip into the front arch or not
    };
    // The arch tops lie at 0.32 + 0.36 = 0.68. The first upper line stays above that at 0.9. The
    // second is at about 0.49 over the front wheel (0.4 rising to 0.6 between z 2.0 and 0.5), so
    // the builder has to carry the paint over the arch there.
    for (const Case& c : {Case{"upper line clear of the arches", 0.9f, 0.9f}, Case{"upper line into the front arch", 0.4f, 0.6f}}) {
        SCOPED_TRACE(c.name);
        CarShapes::Side side;
        side.top = {{2.0f, c.noseY}, {0.5f, c.beltY}, {-1.5f, c.beltY}, {-2.0f, 0.7f}};
        side.sill = 0.2f;
        side.wheels = {{1.3f, 0.32f}, {-1.3f, 0.32f}};
        side.archRadius = 0.36f;
        Engine::MeshBuilder builder;
        CarShapes::LowerBody(builder, side, 0.8f, glm::vec4(1.0f));
        const auto mesh = builder.Build();
        ASSERT_GT(mesh->Indices().size(), 0u);
        EXPECT_NEAR(mesh->LocalBounds().Min().x, -0.8f, 1e-4f);
        EXPECT_NEAR(mesh->LocalBounds().Max().x, 0.8f, 1e-4f);
        for (glm::vec2 wheel : side.wheels) {
            EXPECT_FALSE(CoversFromTheSide(*mesh, wheel)) << "the wheel shows through its arch";
            // 0.32 + 0.3 = 0.62 is still below the arch top of 0.68, while the next check at 0.70
            // is just above it.
            EXPECT_FALSE(CoversFromTheSide(*mesh, wheel + glm::vec2(0.0f, 0.3f))) << "the arch clears the tyre's top";
            EXPECT_TRUE(CoversFromTheSide(*mesh, wheel + glm::vec2(0.0f, side.archRadius + 0.02f))) << "paint over the arch";
        }
        EXPECT_TRUE(CoversFromTheSide(*mesh, {0.0f, 0.3f})) << "the sill between the wheels";

        Engine::MeshBuilder liners;
        CarShapes::ArchLiners(liners, side, 0.8f, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        const auto wells = liners.Build();
        ASSERT_GT(wells->Indices().size(), 0u);
        for (std::size_t i = 0; i < wells->Positions().size(); ++i) {
            const glm::vec3 p = wells->Positions()[i];
            // The wheels stand at z 1.3 and -1.3 with arches of 0.36, so the sign of z is enough
            // to tell which well a vertex belongs to.
            const glm::vec2 wheel = p.z > 0.0f ? side.wheels[0] : side.wheels[1];
            // A positive dot product means the normal points from the vertex towards the wheel's
            // centre, in the side view.
            EXPECT_GT(glm::dot(glm::vec2(wells->Normals()[i].z, wells->Normals()[i].y), wheel - glm::vec2(p.z, p.y)), 0.0f)
                << "a well faces its wheel";
            EXPECT_LT(glm::distance(glm::vec2(p.z, p.y), wheel), side.archRadius) << "inside the arch";
        }
    }
}

TEST(CarShapes, WindowsSitOnTheGreenhouseFacingOut) {
    CarShapes::Cabin cabin;
    cabin.footY = 0.0f;
    cabin.roofY = 0.5f;
    cabin.footFront = 0.8f;
    cabin.footRear = -1.2f;
    cabin.roofFront = 0.1f;
    cabin.roofRear = -0.9f;
    for (bool sideWindows : {true, false}) {
        SCOPED_TRACE(sideWindows ? "car" : "van");
        cabin.sideWindows = sideWindows;
        Engine::MeshBuilder paint, glass;
        CarShapes::Greenhouse(paint, glass, cabin, glm::vec4(1.0f), glm::vec4(0.1f));
        const auto windows = glass.Build();
        // Windscreen, rear window and two a side for a car; a van shows one a side.
        EXPECT_EQ(windows->Indices().size() / 6, sideWindows ? 6u : 4u);
        // The centre of the cabin: half the roof height of 0.5, and -0.3 halfway between the
        // foot's middle at -0.2 and the roof's middle at -0.4. A normal that points away from here
        // faces out.
        const glm::vec3 middle{0.0f, 0.25f, -0.3f};
        for (std::size_t i = 0; i < windows->Positions().size(); ++i) {
            EXPECT_GT(glm::dot(windows->Normals()[i], windows->Positions()[i] - middle), 0.0f) << "faces out";
        }
        const Engine::Bounds shell = paint.Build()->LocalBounds();
        // Pulling the corners in by 0.01 lets the glass stand that far proud of the paint, but no
        // further.
        EXPECT_TRUE(shell.Contains(windows->LocalBounds().Min() + 0.01f) && shell.Contains(windows->LocalBounds().Max() - 0.01f));
    }
}

TEST(CarShapes, TheLoftedBodyIsClosedFacesOutAndNarrowsToItsEnds) {
    CarShapes::Side side;
    side.top = {{2.1f, 0.75f}, {0.9f, 0.95f}, {-1.6f, 0.95f}, {-2.1f, 0.85f}};
    side.sill = 0.2f;
    side.wheels = {{1.35f, 0.33f}, {-1.35f, 0.33f}};
    side.archRadius = 0.38f;
    side.endTaper = 0.15f;
    Engine::MeshBuilder builder;
    CarShapes::LowerBody(builder, side, 0.85f, glm::vec4(1.0f));
    const auto mesh = builder.Build();
    const auto& p = mesh->Positions();
    const auto& index = mesh->Indices();
    ASSERT_GT(index.size(), 0u);

    // Welded by position, every edge runs once each way: no hole, no face turned inside out.
    const auto key = [](glm::vec3 v) {
        // Rounds positions to a ten-thousandth, so vertices that share a place but are stored
        // separately count as one point.
        return std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f));
    };
    std::map<std::pair<decltype(key(p[0])), decltype(key(p[0]))>, int> edges;
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const glm::vec3 t[3] = {p[index[i]], p[index[i + 1]], p[index[i + 2]]};
        // Counts directed edges: a triangle abc adds ab, bc and ca. Its neighbour across ab must
        // run the edge as ba if both are wound the same way.
        for (int e = 0; e < 3; ++e) ++edges[{key(t[e]), key(t[(e + 1) % 3])}];
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed mesh
        // these add up to the enclosed volume, positive when the faces are wound outward.
        volume += glm::dot(t[0], glm::cross(t[1], t[2])) / 6.0;
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse, a flipped face runs an edge twice the same
        // way, and both are counted as open.
        if (count != 1 || back == edges.end() || back->second != 1) ++open;
    }
    EXPECT_EQ(open, 0);
    // The outline's box is 4.2 by 1.7 by 0.75, about 5.4, so 0.5 is a loose floor that mainly
    // catches a reversed or collapsed body.
    EXPECT_GT(volume, 0.5) << "encloses the body's room, wound outward";
    for (const glm::vec3& n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

    const Korvan::Testing::SideProfile profile = Korvan::Testing::ProfileOf(*mesh);
    EXPECT_NEAR(mesh->LocalBounds().Max().x, 0.85f, 1e-4f);
    // The limit is 0.8075, clearly below the full half-width of 0.85 reached elsewhere along the
    // body.
    EXPECT_LT(profile.width.front(), 0.85f * 0.95f) << "the nose is drawn in";
    EXPECT_LT(profile.width.back(), 0.85f * 0.95f) << "and the tail";
}

TEST(TrafficBodies, EveryModelHasAnOutlineOfItsOwn) {
    std::vector<Korvan::Testing::SideProfile> profiles;
    for (const TrafficBodies::Model& model : TrafficBodies::kModels) {
        TrafficBodies::Parts parts;
        TrafficBodies::Build(parts, model);
        // Just the painted part is measured, so two models have to differ in their bodywork and
        // cannot pass on other parts alone.
        Engine::MeshBuilder all = parts.paint;
        const auto mesh = all.Build();
        ASSERT_FALSE(mesh->Positions().empty()) << model.name;
        profiles.push_back(Korvan::Testing::ProfileOf(*mesh));
    }
    for (std::size_t a = 0; a < profiles.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a model with itself. Profiles are
        // stored in the order of kModels, so the same indices name the pair in the message.
        for (std::size_t b = a + 1; b < profiles.size(); ++b) {
            EXPECT_GT(Korvan::Testing::ProfileDistance(profiles[a], profiles[b]), 0.08f)
                << TrafficBodies::kModels[a].name << " and " << TrafficBodies::kModels[b].name << " look alike";
        }
    }
}

}
}
