// Bodies on scene objects, stepped by a headless application: following, teleports, contacts.
#include "engine/scene/ScenePrelude.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Collision.h"

#include <btBulletDynamicsCommon.h>

namespace Korvan::Engine::Testing {

namespace {

// Records the contacts its object gets; optionally deactivates the other object on contact.
class Recorder : public BehaviourOf<Recorder> {
public:
    void OnCollisionEnter(const Collision& collision) override {
        seen.push_back(collision);
        if (deactivateOther) collision.other->SetActive(false);
    }
    static void Fields(auto& field) { field(&Self::deactivateOther); }
    std::vector<Collision> seen;
    bool deactivateOther = false;
};

BodySettings Mass(float kg) {
    BodySettings s;
    s.mass = kg;
    return s;
}

SceneObject& Ground(int layer = 8) {
    SceneObject& ground = CreateObject("Ground");
    ground.SetLayer(layer);
    SceneObject& slab = CreateObject("Slab", &ground.GetTransform());
    slab.AddComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    return ground;
}

SceneObject& Crate(glm::vec3 at, int layer = 9) {
    SceneObject& crate = CreateObject("Crate");
    crate.SetLayer(layer);
    crate.GetTransform().SetPosition(at);
    crate.AddComponent<RigidBody>(Mass(10.0f));
    crate.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
    return crate;
}

}

class PhysicsSceneTest : public SceneTest {
protected:
    PhysicsWorld& World() { return app.Physics().World(); }
};

TEST_F(PhysicsSceneTest, ObjectsFollowTheirBodiesAndCodeMovesTeleportBodies) {
    SceneObject *ground = nullptr, *crate = nullptr;
    Load(1, [&](Scene&) {
        ground = &Ground();
        crate = &Crate({0, 3, 0});
    });
    EXPECT_EQ(World().BodyCount(), 2);  // the slab's static body and the crate
    app.RunFrames(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);

    // Game code moves the ground's root: its child collider follows, and the crate falls.
    ground->GetTransform().SetPosition({100, 0, 0});
    app.RunFrames(30);
    EXPECT_LT(crate->GetTransform().Position().y, -1.0f);
    const auto hit = Physics::Raycast({100, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &ground->GetTransform().Child(0)->GetSceneObject());

    // Moving the crate by its transform is a teleport: the fall goes on from there.
    auto* rigidbody = crate->GetComponent<RigidBody>();
    const float falling = rigidbody->Velocity().y;
    crate->GetTransform().SetPosition({100, 10, 0});
    app.RunFrame();
    EXPECT_NEAR(crate->GetTransform().Position().y, 10.0f + falling * 0.02f - 9.81f * 0.0004f, 0.01f);
    EXPECT_LT(rigidbody->Velocity().y, falling);
    // And through the rigid body itself: object and body move together at once.
    rigidbody->SetPosition({100, 2, 0});
    rigidbody->SetVelocity({0, 0, 0});
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 2.0f);
    app.RunFrames(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSceneTest, ContactsReachBothObjectsWithTheOtherAndItsLayer) {
    SceneObject *ground = nullptr, *crate = nullptr;
    Load(1, [&](Scene&) {
        ground = &Ground(8);
        crate = &Crate({0, 2, 0}, 9);
    });
    auto& onGround = ground->GetTransform().Child(0)->GetSceneObject().AddComponent<Recorder>();
    auto& onCrate = crate->AddComponent<Recorder>();
    app.RunFrames(100);
    ASSERT_EQ(onGround.seen.size(), 1u);
    ASSERT_EQ(onCrate.seen.size(), 1u);
    EXPECT_EQ(onGround.seen[0].other, crate);
    EXPECT_EQ(onGround.seen[0].otherLayer, 9);
    EXPECT_EQ(onCrate.seen[0].other->Name(), "Slab");
    EXPECT_EQ(onCrate.seen[0].otherLayer, 0);  // the slab's own layer, not its parent's
    EXPECT_NEAR(onCrate.seen[0].relativeSpeed, 5.4f, 0.4f);  // 1.5 m of fall
    EXPECT_EQ(app.Physics().DeliveredContacts(), 1);
}

TEST_F(PhysicsSceneTest, ADeactivatedObjectLosesItsBodyAndTouchesAnewWhenBack) {
    SceneObject* crate = nullptr;
    Load(1, [&](Scene&) {
        Ground();
        crate = &Crate({0, 0.49f, 0});
    });
    auto& heard = crate->AddComponent<Recorder>();
    app.RunFrames(5);
    EXPECT_EQ(heard.seen.size(), 1u);
    EXPECT_EQ(World().BodyCount(), 2);

    crate->SetActive(false);
    EXPECT_EQ(World().BodyCount(), 1);  // at once, not at the next step
    EXPECT_EQ(crate->GetComponent<RigidBody>()->Body(), nullptr);
    app.RunFrames(5);
    crate->SetActive(true);
    EXPECT_EQ(World().BodyCount(), 2);
    app.RunFrames(5);
    EXPECT_EQ(heard.seen.size(), 2u);  // a new body: a new touch
}

TEST_F(PhysicsSceneTest, DeliveryStopsForAnObjectSwitchedOffByTheFirstListener) {
    SceneObject *ground = nullptr, *crate = nullptr;
    Load(1, [&](Scene&) {
        ground = &Ground();
        crate = &Crate({0, 0.49f, 0});
    });
    Recorder& slab = ground->GetTransform().Child(0)->GetSceneObject().AddComponent<Recorder>();
    Recorder& box = crate->AddComponent<Recorder>();
    slab.deactivateOther = true;
    box.deactivateOther = true;
    app.RunFrame();
    // One of the two heard first and switched the other off before it could hear.
    EXPECT_EQ(slab.seen.size() + box.seen.size(), 1u);
    EXPECT_EQ(World().BodyCount(), 1);
}

TEST_F(PhysicsSceneTest, ChildCollidersMakeOneCompoundBody) {
    SceneObject* car = nullptr;
    Load(1, [&](Scene&) {
        Ground();
        car = &CreateObject("Car");
        car->GetTransform().SetPosition({0, 2, 0});
        car->AddComponent<RigidBody>(Mass(100.0f));
        for (float x : {-1.0f, 1.0f}) {
            SceneObject& part = CreateObject("Part", &car->GetTransform());
            part.GetTransform().SetLocalPosition({x, 0, 0});
            part.AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
        }
    });
    auto& heard = car->AddComponent<Recorder>();
    EXPECT_EQ(World().BodyCount(), 2);
    app.RunFrames(100);
    EXPECT_EQ(heard.seen.size(), 1u);  // both spheres land at once: one touch
    EXPECT_NEAR(car->GetTransform().Position().y, 0.5f, 0.02f);
    // Switching a part off rebuilds the body without it: the car tips over onto its other side.
    auto* left = car->GetTransform().Child(0)->GetSceneObject().GetComponent<SphereCollider>();
    left->SetEnabled(false);
    EXPECT_EQ(left->Body(), nullptr);
    EXPECT_NE(car->GetTransform().Child(1)->GetSceneObject().GetComponent<SphereCollider>()->Body(), nullptr);
    EXPECT_EQ(World().BodyCount(), 2);
}

TEST_F(PhysicsSceneTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
    SceneObject& crateTemplate = Templates::Create("CrateTemplate");
    crateTemplate.AddComponent<RigidBody>(Mass(5.0f)).SetVelocity({0, 0, 3});
    crateTemplate.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
    Load(1, [](Scene&) {});
    EXPECT_EQ(World().BodyCount(), 0);
    SceneObject& one = Instantiate(crateTemplate, {0, 10, 0}, glm::quat(1, 0, 0, 0));
    SceneObject& two = Instantiate(crateTemplate, {5, 10, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(World().BodyCount(), 2);
    EXPECT_NE(one.GetComponent<RigidBody>()->Body(), two.GetComponent<RigidBody>()->Body());
    EXPECT_FLOAT_EQ(two.GetComponent<RigidBody>()->Velocity().z, 3.0f);  // what the template was given
    app.RunFrames(10);
    EXPECT_NEAR(one.GetTransform().Position().z, 0.6f, 0.01f);
    Destroy(one);
    app.RunFrame();
    EXPECT_EQ(World().BodyCount(), 1);
}

}

namespace Korvan::Engine::Testing {

// An object moved to another layer takes its body along at the next step, whatever else stands.
TEST_F(PhysicsSceneTest, ABodyFollowsItsObjectOntoAnotherLayer) {
    SceneObject* crate = nullptr;
    Load(1, [&](Scene&) {
        Ground().GetTransform().Child(0)->GetSceneObject().SetLayer(8);  // the slab holds the collider
        crate = &Crate({0, 3, 0});
    });
    CollisionMatrix matrix;
    matrix.SetCollides(8, 10, false);
    World().SetCollisionMatrix(matrix);
    app.RunFrames(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    crate->SetLayer(10);  // a layer the ground does not meet: the crate drops through it
    app.RunFrames(30);
    EXPECT_LT(crate->GetTransform().Position().y, -1.0f);
    crate->SetLayer(9);
    crate->GetTransform().SetPosition({0, 3, 0});
    app.RunFrames(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

// A turn leaves the body where the world's doubles have it, far out where a float cannot; a move
// made by code before the turn still teleports the body at the next step.
TEST_F(PhysicsSceneTest, ATurnKeepsTheBodysOwnPlaceAndAMoveBeforeItStillTeleports) {
    SceneObject* crate = nullptr;
    Load(1, [&](Scene&) {
        crate = &CreateObject("Crate");
        crate->GetTransform().SetPosition({12000, 3, 0});
        BodySettings settings = Mass(10.0f);
        settings.useGravity = false;
        crate->AddComponent<RigidBody>(settings);
        // Off its origin, so that a turn moves the centre of mass.
        crate->AddComponent<BoxCollider>(glm::vec3(0, 0, 1), glm::vec3(1.0f));
    });
    auto* rigidbody = crate->GetComponent<RigidBody>();
    rigidbody->SetVelocity({0.37f, 0, 0});
    app.RunFrames(7);
    const btRigidBody& body = *rigidbody->Body()->Native();
    const auto origin = [&] { return body.getWorldTransform() * btVector3(0, 0, -1); };
    const btVector3 before = origin();
    ASSERT_NE(before.x(), static_cast<double>(static_cast<float>(before.x())));  // not a float's value

    const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rigidbody->Turn(yaw);
    EXPECT_NEAR(origin().distance(before), 0.0, 1e-9);
    EXPECT_NEAR(body.getCenterOfMassPosition().x() - before.x(), 1.0, 1e-6);
    EXPECT_NEAR(glm::dot(crate->GetTransform().Rotation(), yaw), 1.0f, 1e-6f);
    app.RunFrame();
    EXPECT_NEAR(origin().x() - before.x(), 0.37 * 0.02, 1e-6);  // one step on, no teleport

    crate->GetTransform().SetPosition({0, 5, 0});
    rigidbody->Turn(glm::quat(1, 0, 0, 0));
    app.RunFrame();
    EXPECT_NEAR(crate->GetTransform().Position().x, 0.37f * 0.02f, 1e-4f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(origin().x(), 0.37 * 0.02, 1e-4);
}

}
