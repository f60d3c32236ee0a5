#include "ScenePrelude.h"

#include <glm/gtc/epsilon.hpp>

namespace Korvan::Engine::Testing {

namespace {
void ExpectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}
// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(glm::quat got, glm::quat want) { EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f); }
}

using TransformTest = SceneTest;

TEST_F(TransformTest, WorldPlacementFollowsTheParent) {
    Transform& parent = CreateObject("P").GetTransform();
    Transform& child = CreateObject("C", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});  // +z turns toward +x
    child.SetLocalPosition({0, 0, 2});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
    parent.SetLocalScale({2, 2, 2});
    ExpectNear(child.Position(), {14, 0, 0});
    child.SetPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementOrLocalAsAsked) {
    Transform& a = CreateObject("A").GetTransform();
    Transform& b = CreateObject("B").GetTransform();
    a.SetPositionAndRotation({1, 2, 3}, Transform::FromEuler({0, 45, 0}));
    b.SetPositionAndRotation({-5, 0, 7}, Transform::FromEuler({10, 200, 30}));
    b.SetLocalScale({2, 1, 1});
    Transform& c = CreateObject("C", &a).GetTransform();
    c.SetLocalPosition({0, 1, 0});
    const glm::vec3 world = c.Position();
    const glm::quat rotation = c.Rotation();

    c.SetParent(&b);
    EXPECT_EQ(c.Parent(), &b);
    ExpectNear(c.Position(), world);
    ExpectSameRotation(c.Rotation(), rotation);
    EXPECT_TRUE(a.Children().empty());
    ASSERT_EQ(b.Children().size(), 1u);

    c.SetParent(nullptr);
    ExpectNear(c.Position(), world);
    ExpectNear(c.LocalPosition(), world);
    EXPECT_EQ(app.Scenes().ActiveScene().RootObjects().back(), &c.GetSceneObject());

    const glm::vec3 local = c.LocalPosition();
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), local);
    ExpectNear(c.Position(), a.TransformPoint(local));
}

TEST_F(TransformTest, ReparentUnderItsOwnChildIsRefused) {
    Transform& a = CreateObject("A").GetTransform();
    Transform& b = CreateObject("B", &a).GetTransform();
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, EulerAnglesComposeRollPitchYawAndReadBackIn0To360) {
    struct Case { glm::vec3 in, want; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, -15}, {0, 0, 345}},
        {{20, 40, 60}, {20, 40, 60}},
        {{350, 720, 361}, {350, 0, 1}},
        {{90, 30, 0}, {90, 30, 0}},  // straight down: the yaw survives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        Transform& t = CreateObject("T").GetTransform();
        t.SetLocalEulerAngles(c.in);
        ExpectNear(t.LocalEulerAngles(), c.want, 2e-3f);
        ExpectSameRotation(Transform::FromEuler(t.LocalEulerAngles()), t.LocalRotation());
    }
    // The order: roll first, then pitch, then yaw (outermost), all about fixed axes.
    const glm::quat composed = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));
    ExpectSameRotation(Transform::FromEuler({20, 40, 60}), composed);
    // A yaw of 90 turns forward (+z) to the right (+x).
    ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, RevisionChangesOnEveryWorldMoveAndOnlyThen) {
    Transform& parent = CreateObject("P").GetTransform();
    Transform& child = CreateObject("C", &parent).GetTransform();
    Transform& other = CreateObject("O").GetTransform();

    std::uint64_t r = child.Revision();
    const std::uint64_t otherRevision = other.Revision();
    (void)child.Position();
    (void)child.LocalToWorldMatrix();
    EXPECT_EQ(child.Revision(), r);  // reading never moves

    parent.SetPosition({1, 0, 0});
    EXPECT_NE(child.Revision(), r);
    r = child.Revision();
    parent.SetLocalEulerAngles({0, 10, 0});
    EXPECT_NE(child.Revision(), r);
    r = child.Revision();

    // A pose write learns its own mark; a later move by someone else shows as a different one.
    child.SetPositionAndRotation({3, 0, 0}, Transform::FromEuler({0, 5, 0}));
    const std::uint64_t mine = child.Revision();
    EXPECT_NE(mine, r);
    EXPECT_EQ(child.Revision(), mine);
    parent.SetLocalScale({1, 2, 1});
    EXPECT_NE(child.Revision(), mine);
    EXPECT_EQ(other.Revision(), otherRevision);

    r = child.Revision();
    child.SetParent(&other);
    EXPECT_NE(child.Revision(), r);
}

// Only the written transform is marked; a descendant's pose read earlier must still follow it.
TEST_F(TransformTest, ADescendantReadBeforeAnAncestorMovesFollowsTheMove) {
    Transform& top = CreateObject("Top").GetTransform();
    Transform& middle = CreateObject("Middle", &top).GetTransform();
    Transform& leaf = CreateObject("Leaf", &middle).GetTransform();
    middle.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});
    ExpectNear(leaf.Position(), {0, 1, 2});
    const std::uint64_t before = leaf.Revision();
    top.SetPositionAndRotation({10, 0, 0}, Transform::FromEuler({0, 90, 0}));
    EXPECT_GT(leaf.Revision(), before);
    ExpectNear(leaf.Position(), {12, 1, 0});
    ExpectNear(leaf.Forward(), {1, 0, 0});
    middle.SetLocalPosition({0, 3, 0});
    ExpectNear(leaf.Position(), {12, 3, 0});
}

}
