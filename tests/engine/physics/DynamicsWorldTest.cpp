// The world override beside Bullet's own btDiscreteDynamicsWorld, each scene built twice on plain
// Bullet bodies with the settings PhysicsWorld uses, stepped together and compared.
#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Korvan::Engine;

namespace {

constexpr btScalar kDt = 0.02;  // the engine's fixed step

// A fast body sweeps its own shape, as a PhysicsBody with a box centred on its mass does.
const btConvexShape* OwnShape(const btRigidBody& body) {
    const btCollisionShape* shape = body.getCollisionShape();
    return shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
}

struct BodyOptions {
    btScalar mass = 1;
    btVector3 half{0.5, 0.5, 0.5};
    btVector3 position{0, 0, 0};
    btVector3 velocity{0, 0, 0};
    btVector3 spin{0, 0, 0};
    bool kinematic = false;
    bool gyroscopic = false;  // Bullet's default is on; the game's bodies have it off
    bool gravity = true;
    btScalar linearDamping = 0;
    btScalar angularDamping = 0;
    btScalar ccdThreshold = 0;  // m of motion in a step beyond which the body is swept
    btScalar ccdRadius = 0;     // Bullet's swept sphere
};

class Rig {
public:
    // `bulletCcd`: Bullet's own world sweeps fast bodies only with continuous dispatch on, which
    // the override leaves off (it sweeps them whatever the setting).
    Rig(bool ours, bool bulletCcd = false) : ours_(ours) {
        if (ours) {
            world_ = std::make_unique<DynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_, &OwnShape);
        } else {
            world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        }
        world_->setGravity(btVector3(0, -9.81, 0));
        world_->getSolverInfo().m_splitImpulse = 1;
        world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-4;
        world_->getDispatchInfo().m_useContinuous = bulletCcd;
        world_->setForceUpdateAllAabbs(false);
        // Bullet's own hands the solver its islands unsplit, so both give it the contacts in the
        // dispatcher's order. Split, as by default, Bullet sorts them by island first, and the
        // solver's answer moves with the order: the six-box jam below then parts by 0.014 (m, rad or m/s,
        // the most of them) in the step the boxes meet and by 0.33 two seconds on.
        if (!ours) world_->getSimulationIslandManager()->setSplitIslands(false);
        broadphase_.setVelocityPrediction(1);
    }
    ~Rig() {
        for (auto& body : bodies_) {
            if (body->isInWorld()) world_->removeRigidBody(body.get());
        }
    }

    btRigidBody* Add(const BodyOptions& o) {
        shapes_.push_back(std::make_unique<btBoxShape>(o.half));
        btCollisionShape* shape = shapes_.back().get();
        btVector3 inertia(0, 0, 0);
        const btScalar mass = o.kinematic ? 0 : o.mass;
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        const btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies_.back().get();
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), o.position));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        if (o.kinematic) {
            // Without the static flag a zero mass gave it, as PhysicsBody sets it: the override looks
            // for kinematic bodies among the bodies the world holds as not static, Bullet among all.
            const int flags = body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
            body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (!o.gyroscopic) body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body->setDamping(o.linearDamping, o.angularDamping);
        body->setCcdMotionThreshold(o.ccdThreshold);
        body->setCcdSweptSphereRadius(o.ccdRadius);
        if (!o.gravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world_->addRigidBody(body);
        if (!o.gravity) body->setGravity(btVector3(0, 0, 0));
        if (mass > 0) {
            body->setLinearVelocity(o.velocity);
            body->setAngularVelocity(o.spin);
        }
        return body;
    }

    btRigidBody* Ground() { return Add({.mass = 0, .half = {50, 0.5, 200}, .position = {0, -0.5, 0}}); }

    // As PhysicsWorld's removal: the override's contacts ahead go first.
    void Remove(btRigidBody* body) {
        if (ours_) static_cast<DynamicsWorld&>(*world_).ForgetPredicted(body);
        world_->removeRigidBody(body);
    }

    // Out of the world and deleted, as PhysicsWorld destroys a body.
    void Destroy(btRigidBody* body) {
        Remove(body);
        for (auto& owned : bodies_) {
            if (owned.get() == body) owned.reset();
        }
        std::erase(bodies_, nullptr);
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world_->stepSimulation(kDt, 0, kDt);
    }

    // Manifolds that hold points and name `body`, or any manifold naming it when `empty` counts too.
    int ManifoldsOf(const btCollisionObject* body, bool empty = false) {
        int count = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if ((m->getBody0() == body || m->getBody1() == body) && (empty || m->getNumContacts() > 0)) ++count;
        }
        return count;
    }

private:
    bool ours_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The largest difference between two bodies' states: metres, radians, m/s, rad/s all in one.
double Difference(const btRigidBody& a, const btRigidBody& b) {
    double d = a.getCenterOfMassPosition().distance(b.getCenterOfMassPosition());
    d = std::max<double>(d, a.getOrientation().angleShortestPath(b.getOrientation()));
    d = std::max<double>(d, a.getLinearVelocity().distance(b.getLinearVelocity()));
    return std::max<double>(d, a.getAngularVelocity().distance(b.getAngularVelocity()));
}

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
    auto same = [](const btVector3& x, const btVector3& y) {
        return x.x() == y.x() && x.y() == y.y() && x.z() == y.z();
    };
    const btMatrix3x3& ba = a.getWorldTransform().getBasis();
    const btMatrix3x3& bb = b.getWorldTransform().getBasis();
    return same(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()) && same(ba[0], bb[0]) &&
           same(ba[1], bb[1]) && same(ba[2], bb[2]) && same(a.getLinearVelocity(), b.getLinearVelocity()) &&
           same(a.getAngularVelocity(), b.getAngularVelocity());
}

}

// Free bodies, damped or not, spinning or not, with and without gyroscopic torque: the override's
// shortcuts (damping factors remembered, the solver skipped, an unturned basis kept) give Bullet's
// own numbers, bit for bit, in all of them.
TEST(DynamicsWorld, FreeAndDampedBodiesMoveExactlyAsInBullet) {
    const BodyOptions cases[] = {
        {.velocity = {1, 2, 30}},
        {.velocity = {1, 2, 30}, .linearDamping = 0.3},
        {.velocity = {0, 0, 25}, .spin = {0.2, 1.5, -0.4}, .linearDamping = 0.05, .angularDamping = 0.3},
        {.velocity = {0, 0, 25}, .spin = {0.2, 1.5, -0.4}, .gyroscopic = true, .angularDamping = 0.6},
    };
    Rig bullet(false), ours(true);
    std::vector<btRigidBody*> a, b;
    for (BodyOptions o : cases) {
        o.position = {static_cast<btScalar>(a.size()) * 5, 100, 0};
        a.push_back(bullet.Add(o));
        b.push_back(ours.Add(o));
    }
    for (int step = 0; step < 250; ++step) {
        bullet.Step();
        ours.Step();
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(SameBits(*a[i], *b[i]))
                << "body " << i << " step " << step << " off by " << Difference(*a[i], *b[i]);
        }
    }
    EXPECT_LT(b[1]->getLinearVelocity().z(), 30 * 0.75) << "the damping took hold";
}

// Boxes queued on the road, the last pushed into the others, with friction on the road: every
// body in one solver group instead of Bullet's islands, and only the bodies a contact reaches
// handed to the solver.
TEST(DynamicsWorld, AJamOfTouchingBodiesMovesExactlyAsInBullet) {
    Rig bullet(false), ours(true);
    std::vector<btRigidBody*> a, b;
    bullet.Ground();
    ours.Ground();
    for (int i = 0; i < 6; ++i) {
        BodyOptions o{.mass = 1200, .half = {0.9, 0.7, 2.2}, .position = {0.05 * i, 0.7, 4.45 * i}};
        if (i == 0) o.velocity = {0, 0, 12}, o.position.setZ(-6);
        a.push_back(bullet.Add(o));
        b.push_back(ours.Add(o));
    }
    b.push_back(ours.Add({.position = {20, 3, 0}}));  // and one falling apart from the rest
    a.push_back(bullet.Add({.position = {20, 3, 0}}));
    int touchingSteps = 0;
    for (int step = 0; step < 100; ++step) {
        bullet.Step();
        ours.Step();
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(SameBits(*a[i], *b[i]))
                << "body " << i << " step " << step << " off by " << Difference(*a[i], *b[i]);
        }
        touchingSteps += ours.ManifoldsOf(b[1]) > 1 ? 1 : 0;
    }
    EXPECT_GT(touchingSteps, 20) << "the queue was pushed";
    EXPECT_GT(b[5]->getCenterOfMassPosition().z(), 4.45 * 5 + 0.5) << "the push reached the front";
}

// A kinematic body moved by hand each step, as the game moves one: its velocity is read from the
// move, and a box in its way is pushed the same in both worlds.
TEST(DynamicsWorld, AKinematicMoverPushesExactlyAsInBullet) {
    Rig bullet(false), ours(true);
    bullet.Ground();
    ours.Ground();
    const BodyOptions mover{.half = {1, 0.5, 1}, .position = {0, 0.6, -3}, .kinematic = true};
    const BodyOptions box{.mass = 300, .half = {0.5, 0.5, 0.5}, .position = {0, 0.5, 0}};
    btRigidBody* moverA = bullet.Add(mover);
    btRigidBody* moverB = ours.Add(mover);
    btRigidBody* boxA = bullet.Add(box);
    btRigidBody* boxB = ours.Add(box);
    for (int step = 0; step < 150; ++step) {
        const btTransform to(btQuaternion(btVector3(0, 1, 0), 0.004 * step), btVector3(0, 0.6, -3 + 0.08 * step));
        moverA->setWorldTransform(to);
        moverB->setWorldTransform(to);
        bullet.Step();
        ours.Step();
        ASSERT_TRUE(SameBits(*moverA, *moverB)) << "step " << step;
        ASSERT_TRUE(SameBits(*boxA, *boxB)) << "step " << step << " off by " << Difference(*boxA, *boxB);
    }
    EXPECT_NEAR(moverB->getLinearVelocity().z(), 4.0, 1e-9) << "its speed read from the move";
    EXPECT_GT(boxB->getCenterOfMassPosition().z(), 5.0) << "the box was pushed";
}

// A box too short for its speed, at a thin wall. Bullet's own world sweeps nothing with continuous
// dispatch off (the box passes through) and with it on sweeps a sphere at the centre, so the nose
// goes 0.15 m in, past the wall's back face; the override sweeps the box itself and stops it where
// it touches. Both then push it out to rest against the wall's face.
TEST(DynamicsWorld, AFastBodyIsSweptByItsOwnShapeAndStopsWhereItTouches) {
    const BodyOptions wall{.mass = 0, .half = {3, 2, 0.05}, .position = {0, 0, 20}};
    const BodyOptions fast{.mass = 1200, .velocity = {0, 0, 80}, .gravity = false, .ccdThreshold = 0.5,
                           .ccdRadius = 0.35};
    constexpr double kFace = 19.95;
    struct Run {
        double deepest = -1e9;  // the nose's farthest z
        double nose = 0;        // at the end
        double speed = 0;
    };
    auto run = [&](bool ours, bool bulletCcd) {
        Rig rig(ours, bulletCcd);
        rig.Add(wall);
        btRigidBody* box = rig.Add(fast);
        Run r;
        for (int step = 0; step < 50; ++step) {
            rig.Step();
            r.deepest = std::max(r.deepest, box->getCenterOfMassPosition().z() + 0.5);
        }
        r.nose = box->getCenterOfMassPosition().z() + 0.5;
        r.speed = box->getLinearVelocity().length();
        return r;
    };
    const Run unswept = run(false, false);
    const Run bullet = run(false, true);
    const Run ours = run(true, false);
    EXPECT_GT(unswept.nose, 25) << "without a sweep the box passes through";
    EXPECT_GT(bullet.deepest, kFace + 0.1);
    EXPECT_LT(ours.deepest, kFace + 0.05) << "in by no more than the allowed penetration";
    for (const Run& r : {bullet, ours}) {
        EXPECT_NEAR(r.nose, kFace, 0.01);
        EXPECT_LT(r.speed, 0.05);
    }
}

// A fast body stopped short behind a slower one gets a contact ahead the next step. Removed
// then, it takes that contact with it at once; Bullet's own leaves its contact ahead, naming the
// removed body, among the dispatcher's manifolds until its next step releases it. Removed in
// between (stopped short, no contact ahead made yet), it must not be looked at again either.
TEST(DynamicsWorld, ABodyRemovedWithAContactAheadLeavesNothingNamingIt) {
    const BodyOptions slow{.mass = 1200, .half = {0.9, 0.7, 2.2}, .position = {0, 0, 30}, .velocity = {0, 0, 20},
                           .gravity = false};
    const BodyOptions fast{.mass = 1200, .half = {0.9, 0.7, 2.2}, .velocity = {0, 0, 70}, .gravity = false,
                           .ccdThreshold = 0.5, .ccdRadius = 0.49};
    // Manifolds naming the fast body before its removal and after: the pair's own, and the contact ahead.
    struct Case { bool ours; int stepsAfterStop; int naming; int namingAfterRemoval; };
    const Case cases[] = {{true, 0, 1, 0}, {true, 1, 2, 0}, {false, 0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ours ? "override" : "Bullet") << ", " << c.stepsAfterStop
                                        << " steps after the stop");
        Rig rig(c.ours, !c.ours);
        // The fast one first: it moves, and is stopped, before the slower one moves on in the step.
        btRigidBody* body = rig.Add(fast);
        btRigidBody* ahead = rig.Add(slow);
        int step = 0;
        // Stopped short by the override's sweep, or slowed by Bullet's own contact ahead.
        while (step < 100 && body->getLinearVelocity().z() > 60 && body->getHitFraction() > 0) {
            rig.Step();
            ++step;
        }
        ASSERT_LT(step, 100) << "never stopped";
        rig.Step(c.stepsAfterStop);
        EXPECT_EQ(rig.ManifoldsOf(body, true), c.naming);
        const btCollisionObject* gone = body;
        rig.Destroy(body);
        EXPECT_EQ(rig.ManifoldsOf(gone, true), c.namingAfterRemoval);
        rig.Step(10);
        EXPECT_EQ(rig.ManifoldsOf(gone, true), 0);
        EXPECT_NEAR(ahead->getLinearVelocity().length(), ahead->getLinearVelocity().z(), 1e-6) << "goes on straight";
    }
}

// A body whose pose is no longer a number (here flung by an infinite velocity) has no bounding
// box: both worlds take it out of the simulation, and every other body goes on as before.
TEST(DynamicsWorld, ABodyLeavingTheBoundsIsTakenOutOfTheSimulationAsInBullet) {
    Rig bullet(false), ours(true);
    auto build = [](Rig& rig) {
        rig.Ground();
        btRigidBody* flung = rig.Add({.position = {0, 0.5, 0}});
        return std::vector{flung, rig.Add({.position = {3, 0.5, 0}, .velocity = {0, 0, 5}})};
    };
    const std::vector<btRigidBody*> a = build(bullet), b = build(ours);
    for (int step = 0; step < 60; ++step) {
        if (step == 10) {
            a[0]->setLinearVelocity(btVector3(0, 0, std::numeric_limits<btScalar>::infinity()));
            b[0]->setLinearVelocity(btVector3(0, 0, std::numeric_limits<btScalar>::infinity()));
        }
        bullet.Step();
        ours.Step();
        ASSERT_TRUE(SameBits(*a[1], *b[1])) << "step " << step;
    }
    EXPECT_EQ(a[0]->getActivationState(), DISABLE_SIMULATION);
    EXPECT_EQ(b[0]->getActivationState(), DISABLE_SIMULATION);
}

// The one difference in kind: without islands nothing falls asleep. A box at rest on the road is
// put to sleep by Bullet's own after two seconds and stays awake here, resting where it rests in
// Bullet's; a kinematic body left standing falls asleep in both.
TEST(DynamicsWorld, RestingBodiesSleepOnlyInBulletsOwnKinematicOnesInBoth) {
    Rig bullet(false), ours(true);
    auto build = [](Rig& rig) {
        rig.Ground();
        btRigidBody* box = rig.Add({.position = {0, 0.5, 0}});
        btRigidBody* mover = rig.Add({.half = {1, 0.5, 1}, .position = {5, 2, 0}, .kinematic = true});
        mover->forceActivationState(ACTIVE_TAG);  // allowed to sleep
        return std::vector{box, mover};
    };
    const std::vector<btRigidBody*> a = build(bullet), b = build(ours);
    for (int step = 0; step < 200; ++step) {
        bullet.Step();
        ours.Step();
    }
    EXPECT_EQ(a[0]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(b[0]->getActivationState(), WANTS_DEACTIVATION);
    // Bullet's froze it as it was then; here it goes on settling, by a few millimetres.
    EXPECT_LT(a[0]->getCenterOfMassPosition().distance(b[0]->getCenterOfMassPosition()), 5e-3);
    EXPECT_LT(b[0]->getLinearVelocity().length(), 0.01);
    EXPECT_LT(b[0]->getAngularVelocity().length(), 0.01);
    EXPECT_EQ(a[1]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(b[1]->getActivationState(), ISLAND_SLEEPING);
}
