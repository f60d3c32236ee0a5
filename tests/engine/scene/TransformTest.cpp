/*
 * Checks how transforms in a parent chain combine: world placement from local values, reparenting,
 * Euler angles, and the revision mark by which a reader notices a changed pose. The tests build
 * short chains, write through the setters, then compare the getters with numbers worked by hand or
 * with a matrix product. Reads are placed between writes on purpose, since a pose kept from such a
 * read would be stale after the next write. SceneTest serves as the fixture and supplies the
 * application and its active scene.
 */
#include "ScenePrelude.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Korvan::Engine::Testing {

namespace {
// A failure is reported at these lines and not at the caller's, which is why the loops below add a
// SCOPED_TRACE.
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
    // The local offset of 2 along +z points along +x after the parent's turn, so x is 10 + 2 = 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
    parent.SetLocalScale({2, 2, 2});
    // The parent's scale stretches the child's offset: 10 + 2 * 2 = 14.
    ExpectNear(child.Position(), {14, 0, 0});
    child.SetPosition({10, 5, 0});
    // Writing a world position has to undo the parent's scale as well: 5 above the parent becomes
    // 5 / 2 = 2.5 locally.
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

    // By default SetParent keeps the world placement, so new local values must be worked out
    // against b, which is both turned and scaled.
    c.SetParent(&b);
    EXPECT_EQ(c.Parent(), &b);
    ExpectNear(c.Position(), world);
    ExpectSameRotation(c.Rotation(), rotation);
    EXPECT_TRUE(a.Children().empty());
    ASSERT_EQ(b.Children().size(), 1u);

    c.SetParent(nullptr);
    ExpectNear(c.Position(), world);
    ExpectNear(c.LocalPosition(), world);
    // An object that loses its parent joins the end of the scene's root list.
    EXPECT_EQ(app.Scenes().ActiveScene().RootObjects().back(), &c.GetSceneObject());

    const glm::vec3 local = c.LocalPosition();
    // With false the local numbers stay as they are and the world placement follows from the new
    // parent.
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), local);
    ExpectNear(c.Position(), a.TransformPoint(local));
}

TEST_F(TransformTest, ReparentUnderItsOwnChildIsRefused) {
    Transform& a = CreateObject("A").GetTransform();
    Transform& b = CreateObject("B", &a).GetTransform();
    // Either call would close a loop in the hierarchy, and a walk up the parents would then never
    // end. Both must leave the existing links untouched.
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
        // Negative angles and full turns come back wrapped: -90 reads as 270, 720 as 0 and 361 as
        // 1. The tolerance is wider than the default because the angles are in degrees and
        // recovered from a rotation.
        ExpectNear(t.LocalEulerAngles(), c.want, 2e-3f);
        // Different angle triples can describe one rotation, so the angles read back must also
        // rebuild the rotation they came from.
        ExpectSameRotation(Transform::FromEuler(t.LocalEulerAngles()), t.LocalRotation());
    }
    // The order: roll first, then pitch, then yaw (outermost), all about fixed axes.
    const glm::quat composed = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));
    // In a quaternion product the rightmost factor acts first. With three different nonzero
    // angles, another order would give another rotation.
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
    // Only the parent was written, yet the child's mark must differ because its world pose depends
    // on the parent.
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
    // The marks of an unrelated transform stay put through all the writes above.
    EXPECT_EQ(other.Revision(), otherRevision);

    r = child.Revision();
    child.SetParent(&other);
    // The default SetParent keeps position and rotation, but the mark must change all the same.
    EXPECT_NE(child.Revision(), r);
}

// Only the written transform is marked; a descendant's pose read earlier must still follow it.
TEST_F(TransformTest, ADescendantReadBeforeAnAncestorMovesFollowsTheMove) {
    Transform& top = CreateObject("Top").GetTransform();
    Transform& middle = CreateObject("Middle", &top).GetTransform();
    Transform& leaf = CreateObject("Leaf", &middle).GetTransform();
    middle.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});
    // This read matters: it gives the leaf a pose from before the move, which the checks below
    // would catch if it were reused.
    ExpectNear(leaf.Position(), {0, 1, 2});
    const std::uint64_t before = leaf.Revision();
    top.SetPositionAndRotation({10, 0, 0}, Transform::FromEuler({0, 90, 0}));
    // Greater, not merely different: a later move gives a higher mark.
    EXPECT_GT(leaf.Revision(), before);
    // The yaw of 90 takes the leaf's (0, 1, 2) to (2, 1, 0), and the top's position adds 10 to x.
    ExpectNear(leaf.Position(), {12, 1, 0});
    ExpectNear(leaf.Forward(), {1, 0, 0});
    middle.SetLocalPosition({0, 3, 0});
    ExpectNear(leaf.Position(), {12, 3, 0});
}

// A write marks only what is not already waiting to be remade, and a deep transform learns of a
// move above it from the marks on its way up: through any mix of writes and reads at every depth
// the grandchild's pose and mark must stay those of its chain.
TEST_F(TransformTest, DeepPosesAndMarksFollowEveryWriteWhateverWasReadBetween) {
    Transform& root = CreateObject("R").GetTransform();
    Transform& middle = CreateObject("M", &root).GetTransform();
    Transform& leaf = CreateObject("L", &middle).GetTransform();
    Transform& other = CreateObject("O").GetTransform();
    Transform* nodes[] = {&root, &middle, &leaf, &other};
    struct Step {
        int write;  // index into nodes
        int read;   // read before the write, -1 for none
    };
    // The pairs mix writes at each depth with reads above, at and below the written node, or with
    // none. {3, 2} writes the unrelated node.
    const Step steps[] = {{0, 2}, {1, -1}, {0, 1}, {2, 0}, {1, 2}, {0, -1}, {0, 2}, {3, 2}, {1, 1}, {2, 2}};
    float offset = 1.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(offset);
        if (step.read >= 0) (void)nodes[step.read]->Position();
        const std::uint64_t before = leaf.Revision();
        // The offset grows with each step, so a pose left over from an earlier step cannot pass
        // for the new one.
        nodes[step.write]->SetLocalPositionAndRotation({offset, 0.0f, 0.0f}, Transform::FromEuler({0.0f, 90.0f, 0.0f}));
        offset += 1.0f;
        // The leaf's mark changes exactly when a node of its own chain is written, so a write to
        // nodes[3] must leave it alone.
        EXPECT_EQ(leaf.Revision() != before, step.write != 3);
        // The expected pose is multiplied out from the local values, without asking middle or leaf
        // for a world pose. Scale is left out because it stays 1. After the second step, for
        // example, root is at x = 1 and turned by 90, so middle's local x of 2 points along -z and
        // the leaf stands at (1, 0, -2).
        const glm::mat4 chain = root.LocalToWorldMatrix() * glm::translate(glm::mat4(1.0f), middle.LocalPosition()) *
                                glm::mat4_cast(middle.LocalRotation()) *
                                glm::translate(glm::mat4(1.0f), leaf.LocalPosition()) *
                                glm::mat4_cast(leaf.LocalRotation());
        ExpectNear(leaf.Position(), glm::vec3(chain[3]));
        ExpectSameRotation(leaf.Rotation(), root.LocalRotation() * middle.LocalRotation() * leaf.LocalRotation());
    }
    // A subtree moved under a node written later still shows that node's mark.
    other.SetLocalPosition({0.0f, 5.0f, 0.0f});
    middle.SetParent(&other, false);
    const std::uint64_t moved = leaf.Revision();
    other.SetLocalPosition({0.0f, 6.0f, 0.0f});
    EXPECT_NE(leaf.Revision(), moved);
    // The leaf shows the newest mark on its way up, which is now the one other received from the
    // last write.
    EXPECT_EQ(leaf.Revision(), other.Revision());
    ExpectNear(leaf.Position(), other.TransformPoint(middle.LocalPosition() + middle.LocalRotation() * leaf.LocalPosition()));
}

}
