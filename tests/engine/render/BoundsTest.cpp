/*
 * Checks boxes of space on their own, around meshes and around placed objects. Bounds holds a
 * centre and half sizes and derives its corners from them. Mesh reports the bounds of its corners,
 * MeshBuilder merges several boxes into one mesh, and MeshRenderer carries local bounds through
 * its object's chain of transforms into world space. The expected values are small enough to work
 * out by hand.
 */
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Korvan::Engine {
namespace {

// A tolerance is needed because turns and square roots leave rounding errors that exact equality
// would reject.
void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(Bounds, TransformedIsTheHullOfTheCarriedCorners) {
    const Bounds box{{0.0f, 0.5f, 2.0f}, {1.0f, 0.5f, 2.0f}};
    struct Case {
        const char* name;
        glm::mat4 matrix;
        glm::vec3 center, extents;
    };
    // Sine and cosine of 45 degrees. The turned box's half size along x is |cos| times its x half
    // size plus |sin| times its z half size, so 1 * s + 2 * s = 3s, while its centre lands at 2s.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"identity", glm::mat4(1.0f), {0.0f, 0.5f, 2.0f}, {1.0f, 0.5f, 2.0f}},
        {"moved", glm::translate(glm::mat4(1.0f), {3.0f, 0.0f, 100.0f}), {3.0f, 0.5f, 102.0f}, {1.0f, 0.5f, 2.0f}},
        // A quarter turn about y carries +z onto +x: the long side now lies across.
        {"yaw 90", glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}), {2.0f, 0.5f, 0.0f},
         {2.0f, 0.5f, 1.0f}},
        {"yaw 45", glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 1, 0}), {2.0f * s, 0.5f, 2.0f * s},
         {3.0f * s, 0.5f, 3.0f * s}},
        {"scaled", glm::scale(glm::mat4(1.0f), {2.0f, 1.0f, -1.0f}), {0.0f, 0.5f, -2.0f}, {2.0f, 0.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds got = box.Transformed(c.matrix);
        ExpectNear(got.center, c.center);
        ExpectNear(got.extents, c.extents);
    }
}

TEST(Bounds, EncapsulateGrowsToHoldBoth) {
    Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    a.Encapsulate(Bounds::FromMinMax({-2, 0.5f, 0.5f}, {0.5f, 3, 0.6f}));
    ExpectNear(a.Min(), {-2, 0, 0});
    ExpectNear(a.Max(), {1, 3, 1});
    // A corner counts as inside, since the faces belong to the box. In the next check only x can
    // refuse the point, being 0.01 past its face.
    EXPECT_TRUE(a.Contains({-2, 3, 1}));
    EXPECT_FALSE(a.Contains({-2.01f, 1, 1}));
    // Corners given the wrong way round still make a box of positive size.
    ExpectNear(Bounds::FromMinMax({1, 1, 1}, {0, 0, 0}).Size(), {1, 1, 1});
}

TEST(Mesh, BoxHasItsSizeAndDropsBrokenTriangles) {
    // The first argument is half sizes, so 0.9 gives a width of 1.8. Each of the six faces has
    // four corners of its own, which lets corners shared in space carry different normals.
    const auto box = Mesh::Box({0.9f, 0.7f, 2.1f}, {0.0f, 0.7f, 0.0f});
    EXPECT_EQ(box->Positions().size(), 24u);
    EXPECT_EQ(box->Indices().size(), 36u);
    ExpectNear(box->LocalBounds().Size(), {1.8f, 1.4f, 4.2f});
    ExpectNear(box->LocalBounds().center, {0.0f, 0.7f, 0.0f});
    // Every face winds counter-clockwise seen from outside (its normal).
    for (std::size_t i = 0; i < box->Indices().size(); i += 3) {
        const glm::vec3 a = box->Positions()[box->Indices()[i]];
        const glm::vec3 b = box->Positions()[box->Indices()[i + 1]];
        const glm::vec3 c = box->Positions()[box->Indices()[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), box->Normals()[box->Indices()[i]]), 0.0f) << "triangle " << i / 3;
    }

    // Three corners allow indices 0 to 2. The triangle 0, 1, 7 is dropped for pointing past them
    // and the trailing 2, 1 for being incomplete, leaving only the first triangle.
    const Mesh broken({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(broken.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(broken.Normals().empty());
}

TEST(MeshBuilder, MergesBoxesIntoOneMeshAroundThemAll) {
    // The second box turns about its own centre. Turned about the origin, it would have swung from
    // x = 5 to z = -5.
    const auto mesh = MeshBuilder()
                          .AddBox({1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f})
                          .AddBox({0.1f, 0.1f, 2.0f}, {5.0f, 0.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))
                          .Build();
    EXPECT_EQ(mesh->Positions().size(), 48u);
    EXPECT_EQ(mesh->Indices().size(), 72u);
    // The second box lies across once turned: from x 3 to 7.
    ExpectNear(mesh->LocalBounds().Min(), {-1.0f, -0.1f, -1.0f});
    ExpectNear(mesh->LocalBounds().Max(), {7.0f, 2.0f, 1.0f});
    EXPECT_TRUE(MeshBuilder().Build()->Indices().empty());
}

TEST(MeshRenderer, WorldBoundsFollowTheObjectAndItsParents) {
    Application app;
    SceneObject& parent = CreateObject("Piece");
    parent.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    parent.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    SceneObject& rail = CreateObject("Rail", &parent.GetTransform());
    rail.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    rail.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& renderer = rail.AddComponent<MeshRenderer>(Mesh::Box({0.1f, 0.4f, 20.0f}, {0.0f, 0.4f, 0.0f}), Material{});

    // The rail's long side turns onto x, then the parent's scale doubles everything along x.
    const Bounds world = renderer.WorldBounds();
    // The parent's scale doubles the local offset of 2 to 4. Scaling before the turn would instead
    // give a size of 40 along x and 0.4 along z.
    ExpectNear(world.center, {4.0f, 0.4f, 40.0f});
    ExpectNear(world.Size(), {80.0f, 0.8f, 0.2f});

    parent.GetTransform().SetPosition({0.0f, 0.0f, 1000.0f});
    // The parent moved after the first call, so the bounds must follow its present transform, not
    // an earlier result.
    ExpectNear(renderer.WorldBounds().center, {4.0f, 0.4f, 1000.0f});

    // Bounds set directly, for an object without a mesh, are kept when no mesh is given.
    renderer.SetLocalBounds({{0, 0, 0}, {1, 1, 1}});
    renderer.SetMesh(nullptr);
    ExpectNear(renderer.LocalBounds().extents, {1, 1, 1});
}

}
}
