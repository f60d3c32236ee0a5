#include "PhysicsTestBodies.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace Korvan::Engine;
using namespace Korvan::Engine::Testing;

namespace {

int StepCountingBegins(PhysicsWorld& world, int steps, const PhysicsBody* of = nullptr) {
    int begins = 0;
    for (int i = 0; i < steps; ++i) {
        world.Step();
        for (const ContactEvent& e : world.ContactBegins()) {
            if (of == nullptr || e.a == of || e.b == of) ++begins;
        }
    }
    return begins;
}

}

TEST(PhysicsWorld, StepsOnceByTheFixedStepUnderGravity) {
    Time::Reset();
    PhysicsWorld world;
    PhysicsBody* ball = world.CreateBody(Sphere(1.0f, 0.5f), {0, 100, 0}, kIdentity);
    world.Step();
    EXPECT_NEAR(ball->Velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_EQ(world.StepCount(), 1);
    for (int i = 0; i < 49; ++i) world.Step();
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-4f);  // one second of fall: 50 steps of 0.02 s
}

TEST(PhysicsWorld, ContactBeginsOncePerTouchAndAgainAfterSeparating) {
    PhysicsWorld world;
    PhysicsBody* ground = Ground(world);
    // Two child boxes land at once: still one pair, one event.
    BodySettings twin = Box(10.0f, {0.5f, 0.5f, 0.5f});
    twin.shapes.push_back(twin.shapes[0]);
    twin.shapes[0].center = {-1.0f, 0.0f, 0.0f};
    twin.shapes[1].center = {1.0f, 0.0f, 0.0f};
    PhysicsBody* box = world.CreateBody(twin, {0, 1.0f, 0}, kIdentity);
    auto holdAloft = [&](float height, int steps) {
        for (int i = 0; i < steps; ++i) {
            box->SetPose({0, height, 0}, kIdentity);
            box->SetVelocity({0, 0, 0});
            world.Step();
            EXPECT_TRUE(world.ContactBegins().empty());
        }
    };

    EXPECT_EQ(StepCountingBegins(world, 100), 1);  // falls, lands, rests
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    // Parted for longer than the grace: touching again is a new touch.
    holdAloft(3.0f, 60);
    EXPECT_EQ(StepCountingBegins(world, 100), 1);

    // The event names both bodies and the impact speed of the landing (3 m of fall from rest).
    holdAloft(3.5f, 1);
    ContactEvent landing;
    for (int i = 0; i < 100 && !landing.Alive(); ++i) {
        world.Step();
        if (!world.ContactBegins().empty()) landing = world.ContactBegins()[0];
    }
    ASSERT_TRUE(landing.Alive());
    EXPECT_TRUE((landing.a == box && landing.b == ground) || (landing.a == ground && landing.b == box));
    EXPECT_NEAR(landing.relativeSpeed, 7.67f, 0.5f);  // sqrt(2 g 3)
    EXPECT_NEAR(landing.point.y, 0.0f, 0.05f);
}

// Bullet's manifolds can lose a pressed contact for a step or a few and find it again: that is
// still the touch that was. Apart any longer, touching again is a new touch (a second hit); a
// grace of a second would merge those too.
TEST(PhysicsWorld, APartingOfAFewStepsIsTheSameTouchAndALongerOneANewTouch) {
    struct Case { float grace; int apartSteps; int begins; };
    const Case cases[] = {
        {PhysicsWorld::kDefaultContactGrace, 1, 0},
        {PhysicsWorld::kDefaultContactGrace, 3, 0},
        {PhysicsWorld::kDefaultContactGrace, 7, 0},
        {PhysicsWorld::kDefaultContactGrace, 8, 1},
        {PhysicsWorld::kDefaultContactGrace, 15, 1},  // 0.3 s: a bounce and a second hit
        {PhysicsWorld::kDefaultContactGrace, 49, 1},
        {0.0f, 1, 1},                                 // without a grace every parting counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grace " << c.grace << " apart " << c.apartSteps << " steps");
        PhysicsWorld world;
        world.SetContactGrace(c.grace);
        world.CreateBody(Box(0.0f, {0.5f, 1, 1}), {0, 0, 0}, kIdentity);  // a wall
        BodySettings floating = Box(1.0f, {0.5f, 0.5f, 0.5f});
        floating.useGravity = false;
        PhysicsBody* box = world.CreateBody(floating, {0.999f, 0, 0}, kIdentity);
        auto holdAt = [&](float x, int steps) {
            int begins = 0;
            for (int i = 0; i < steps; ++i) {
                box->SetPose({x, 0, 0}, kIdentity);
                box->SetVelocity({0, 0, 0});
                begins += StepCountingBegins(world, 1);
            }
            return begins;
        };
        EXPECT_EQ(holdAt(0.999f, 5), 1);  // pressed 1 mm into the wall
        EXPECT_EQ(holdAt(3.0f, c.apartSteps), 0);
        EXPECT_EQ(holdAt(0.999f, 5), c.begins);
    }
}

TEST(PhysicsWorld, NearMissesWithinTheMarginAreNoContact) {
    PhysicsWorld world;
    BodySettings floating = Box(1.0f, {0.5f, 0.5f, 0.5f});
    floating.useGravity = false;
    world.CreateBody(Box(0.0f, {5.0f, 0.5f, 5.0f}), {0, -0.5f, 0}, kIdentity);
    PhysicsBody* box = world.CreateBody(floating, {0, 0.53f, 0}, kIdentity);  // 3 cm above
    EXPECT_EQ(StepCountingBegins(world, 20), 0);
    box->SetVelocity({0, -0.5f, 0});
    EXPECT_EQ(StepCountingBegins(world, 20), 1);
}

TEST(PhysicsWorld, DestroyingABodyClearsItsPendingEvents) {
    PhysicsWorld world;
    Ground(world);
    PhysicsBody* a = world.CreateBody(Sphere(1.0f, 0.5f), {0, 0.49f, 0}, kIdentity);
    PhysicsBody* b = world.CreateBody(Sphere(1.0f, 0.5f), {3, 0.49f, 0}, kIdentity);
    world.Step();
    ASSERT_EQ(world.ContactBegins().size(), 2u);
    world.DestroyBody(a);
    int alive = 0;
    for (const ContactEvent& e : world.ContactBegins()) {
        if (!e.Alive()) continue;
        ++alive;
        EXPECT_TRUE(e.a == b || e.b == b);
    }
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_EQ(StepCountingBegins(world, 10), 0);  // b keeps resting; nothing new
}

TEST(PhysicsWorld, LayersThatDoNotCollidePassThrough) {
    PhysicsWorld world;
    CollisionMatrix matrix;
    matrix.SetCollides(8, 9, false);
    world.SetCollisionMatrix(matrix);
    Ground(world, 8);
    PhysicsBody* ghost = world.CreateBody(Sphere(1.0f, 0.5f, 9), {0, 1, 0}, kIdentity);
    PhysicsBody* solid = world.CreateBody(Sphere(1.0f, 0.5f, 10), {5, 1, 0}, kIdentity);
    EXPECT_EQ(StepCountingBegins(world, 60, ghost), 0);
    EXPECT_LT(ghost->Position().y, -1.0f);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.02f);
    // Changing the matrix later reaches bodies that already exist.
    matrix.SetCollides(8, 10, false);
    world.SetCollisionMatrix(matrix);
    StepCountingBegins(world, 60);
    EXPECT_LT(solid->Position().y, -1.0f);
}

TEST(PhysicsWorld, TeleportsKeepVelocityAndMoveStaticBodiesForEveryone) {
    PhysicsWorld world;
    PhysicsBody* ball = world.CreateBody(Sphere(1.0f, 0.5f), {0, 10, 0}, kIdentity);
    ball->SetUseGravity(false);
    ball->SetVelocity({1, 0, 0});
    world.Step();
    ball->SetPose({100, 10, -5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_FLOAT_EQ(ball->Position().x, 100.0f);
    EXPECT_NEAR(ball->Forward().x, 1.0f, 1e-6f);
    world.Step();
    EXPECT_NEAR(ball->Position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(ball->Velocity().x, 1.0f, 1e-5f);

    // A static platform moved by code: rays and falling bodies find it at its new place at once.
    PhysicsBody* platform = world.CreateBody(Box(0.0f, {2, 0.5f, 2}), {0, 0, 0}, kIdentity);
    platform->SetPosition({50, 0, 0});
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10).has_value());
    auto hit = world.Raycast({50, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, platform);
    PhysicsBody* crate = world.CreateBody(Box(1.0f, {0.5f, 0.5f, 0.5f}), {50, 2, 0}, kIdentity);
    StepCountingBegins(world, 100);
    EXPECT_NEAR(crate->Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate->Position().x, 50.0f, 0.01f);

    // A bad pose is refused and logged.
    const glm::vec3 before = crate->Position();
    std::string logged;
    Log::SetListener([&](Log::Level, std::string_view line) { logged += line; });
    crate->SetPosition({NAN, 0, 0});
    Log::SetListener(nullptr);
    EXPECT_EQ(crate->Position(), before);
    EXPECT_FALSE(logged.empty());
}

TEST(PhysicsWorld, CentreOfMassOffsetsKeepTheOwnersPose) {
    PhysicsWorld world;
    BodySettings s = Box(100.0f, {1, 0.25f, 2});
    s.shapes[0].center = {0, 0.75f, 0};
    s.centerOfMass = {0, 0.4f, 0};
    s.useGravity = false;
    const glm::quat yaw = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    PhysicsBody* body = world.CreateBody(s, {3, 0, 7}, yaw);
    EXPECT_NEAR(glm::distance(body->Position(), glm::vec3(3, 0, 7)), 0.0f, 1e-5f);
    // It turns about the centre of mass, not about the owner's origin.
    body->SetAngularVelocity({0, 0, 1});
    world.Step();
    const glm::vec3 com = body->Position() + body->Rotation() * *s.centerOfMass;
    EXPECT_NEAR(glm::distance(com, glm::vec3(3, 0.4f, 7)), 0.0f, 1e-4f);
    // The box's top lies where its shape says.
    auto hit = world.Raycast({3, 5, 7}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);
}

TEST(PhysicsWorld, FrozenAxesAndNoGravityMakeAFloatingObstacle) {
    PhysicsWorld world;
    Ground(world);
    BodySettings traffic = Box(1500.0f, {0.9f, 0.7f, 2.2f});
    traffic.useGravity = false;
    traffic.freezePosition = {false, true, false};
    traffic.freezeRotation = {true, false, true};
    PhysicsBody* car = world.CreateBody(traffic, {0, 0.75f, 0}, kIdentity);
    PhysicsBody* hitter = world.CreateBody(Box(1200.0f, {0.9f, 0.7f, 2.2f}), {-0.8f, 0.75f, -8}, kIdentity);
    hitter->SetUseGravity(false);
    hitter->SetVelocity({0, 3.0f, 20});  // upward too: the obstacle must not lift
    StepCountingBegins(world, 50);
    EXPECT_NEAR(car->Position().y, 0.75f, 1e-4f);
    EXPECT_GT(glm::length(car->Velocity()), 0.5f);  // it was pushed
    const glm::vec3 up = car->Rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);  // and stays upright
    EXPECT_EQ(world.TouchingPairCount(), 0);  // it never rested on the ground
}

// Bodies that touch nothing skip the contact solver; what it would have done to them still happens.
TEST(PhysicsWorld, BodiesThatTouchNothingStillFeelForcesAndKeepTheirMotion) {
    PhysicsWorld world;
    BodySettings floating = Box(1000.0f, {0.5f, 0.5f, 0.5f});
    floating.useGravity = false;
    floating.angularDamping = 0.0f;
    PhysicsBody* coasting = world.CreateBody(floating, {0, 10, 0}, kIdentity);
    PhysicsBody* pushed = world.CreateBody(floating, {10, 10, 0}, kIdentity);
    PhysicsBody* spinning = world.CreateBody(floating, {20, 10, 0}, kIdentity);
    PhysicsBody* falling = world.CreateBody(Box(1000.0f, {0.5f, 0.5f, 0.5f}), {30, 10, 0}, kIdentity);
    coasting->SetVelocity({1.0f, 0.0f, 25.0f});
    spinning->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    for (int i = 0; i < 10; ++i) {
        pushed->AddForce({0.0f, 0.0f, 5000.0f});  // 5 m/s² for 0.2 s
        world.Step();
    }
    EXPECT_EQ(coasting->Velocity(), glm::vec3(1.0f, 0.0f, 25.0f));
    EXPECT_NEAR(coasting->Position().z, 25.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(pushed->Velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(spinning->AngularVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(falling->Velocity().y, -9.81f * 0.2f, 1e-4f);
}

// A fast body that catches a slower one crashes into it. The swept test stops the fast body where
// it first touches; the slow one has moved on by the next step, so without a contact made from the
// sweep itself the fast one would sit just behind it, at full speed, touching nothing, for good.
TEST(PhysicsWorld, AFastBodyCatchingASlowerOneCrashesIntoIt) {
    for (const glm::vec3 centreOfMass : {glm::vec3(0.0f), glm::vec3(0.0f, -0.3f, 0.0f)}) {
        SCOPED_TRACE(centreOfMass.y);
        PhysicsWorld world;
        // The fast body first: it moves (and sweeps) before the slow one does within a step.
        BodySettings fast = Box(1200.0f, {0.9f, 0.7f, 2.1f});
        fast.useGravity = false;
        fast.continuousCollision = true;
        fast.centerOfMass = centreOfMass;
        PhysicsBody* chaser = world.CreateBody(fast, {0, 1, -20}, kIdentity);
        BodySettings slow = Box(1500.0f, {0.9f, 0.7f, 2.2f});
        slow.useGravity = false;
        PhysicsBody* ahead = world.CreateBody(slow, {0, 1, 0}, kIdentity);
        chaser->SetVelocity({0, 0, 40});
        int begins = 0;
        for (int i = 0; i < 50; ++i) {
            ahead->SetVelocity({0, 0, 5});  // it keeps its own speed, as traffic does
            world.Step();
            std::printf("step %d gap %.3f v %.2f begins %zu\n", i, ahead->Position().z - chaser->Position().z, chaser->Velocity().z, world.ContactBegins().size());
            for (const ContactEvent& e : world.ContactBegins()) {
                if ((e.a == ahead && e.b == chaser) || (e.a == chaser && e.b == ahead)) ++begins;
            }
        }
        EXPECT_EQ(begins, 1);
        EXPECT_LT(chaser->Velocity().z, 20.0f);  // the crash took its speed
    }
}

TEST(PhysicsWorld, ContinuousCollisionStopsFastBodiesTunnelling) {
    for (bool ccd : {false, true}) {
        SCOPED_TRACE(ccd ? "with continuous collision" : "without");
        PhysicsWorld world;
        PhysicsBody* wall = world.CreateBody(Box(0.0f, {3, 3, 0.2f}), {0, 0, 0}, kIdentity);
        BodySettings s = Box(1200.0f, {0.9f, 0.7f, 2.1f});
        s.useGravity = false;
        s.continuousCollision = ccd;
        PhysicsBody* car = world.CreateBody(s, {0, 0, -22.5f}, kIdentity);  // at -2.5, then 2.5
        car->SetVelocity({0, 0, 250});  // 5 m per step: more than car and wall are deep together
        const int begins = StepCountingBegins(world, 25, wall);
        if (ccd) {
            EXPECT_LT(car->Position().z, 0.0f);
            EXPECT_EQ(begins, 1);
        } else {
            EXPECT_GT(car->Position().z, 0.0f);  // the fault the swept test exists for
        }
    }
}

TEST(PhysicsWorld, RaycastFindsTheFirstHitOnTheMaskOnly) {
    PhysicsWorld world;
    PhysicsBody* near = world.CreateBody(Box(0.0f, {1, 1, 1}, 3), {0, 0, 10}, kIdentity);
    PhysicsBody* far = world.CreateBody(Box(0.0f, {1, 1, 1}, 4), {0, 0, 20}, kIdentity);
    PhysicsBody* ignored = world.CreateBody(Box(0.0f, {1, 1, 1}, Layers::kIgnoreRaycast), {0, 0, 5}, kIdentity);
    struct Case { glm::vec3 origin, dir; float length; LayerMask mask; PhysicsBody* want; float distance; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 100, LayerMask::DefaultRaycastLayers(), near, 9},
        {{0, 0, 0}, {0, 0, 2}, 100, LayerMask::Of(4), far, 19},          // direction need not be unit
        {{0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), ignored, 4},
        {{0, 0, 0}, {0, 0, 1}, 8.9f, LayerMask::Everything() , ignored, 4},
        {{0, 0, 0}, {0, 0, 1}, 8.9f, LayerMask::Of(3), nullptr, 0},      // too short
        {{0, 0, 10}, {0, 0, 1}, 100, LayerMask::DefaultRaycastLayers(), far, 9},  // starts inside near
        {{0, 0, 0}, {0, 0, 0}, 100, LayerMask::Everything(), nullptr, 0},
        {{0, 0, 0}, {0, 0, 1}, -5, LayerMask::Everything(), nullptr, 0},
        {{0, 0, 0}, {0, 0, 1}, PhysicsWorld::kUnbounded, LayerMask::Of(4), far, 19},
        {{0, 5, 0}, {0, 0, 1}, 100, LayerMask::Everything(), nullptr, 0},  // passes above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin z " << c.origin.z << " mask " << c.mask.value << " length "
                                        << c.length);
        auto hit = world.Raycast(c.origin, c.dir, c.length, c.mask);
        if (c.want == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, c.want);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->object, c.want->Owner());
    }
}

TEST(PhysicsWorld, SphereSweepsReportAllHitsNearestFirst) {
    PhysicsWorld world;
    std::vector<PhysicsBody*> boxes;
    for (float z : {30.0f, 10.0f, 5000.0f, 20.0f}) {
        boxes.push_back(world.CreateBody(Box(0.0f, {1, 1, 1}, 5), {0, 0, z}, kIdentity));
    }
    // A compound body is one hit however many children the sweep touches.
    BodySettings pair = Box(0.0f, {0.5f, 0.5f, 0.5f}, 5);
    pair.shapes.push_back(pair.shapes[0]);
    pair.shapes[0].center = {-0.6f, 0, 0};
    pair.shapes[1].center = {0.6f, 0, 0};
    PhysicsBody* twin = world.CreateBody(pair, {0, 0, 40}, kIdentity);
    world.CreateBody(Box(0.0f, {1, 1, 1}, 6), {0, 0, 15}, kIdentity);  // masked out

    std::vector<RaycastHit> hits;
    world.SphereCastAll({0, 0, 0}, 1.0f, {0, 0, 1}, PhysicsWorld::kUnbounded, LayerMask::Of(5), hits);
    ASSERT_EQ(hits.size(), 5u);
    const PhysicsBody* order[] = {boxes[1], boxes[3], boxes[0], twin, boxes[2]};
    const float distance[] = {8, 18, 28, 38.5f, 4998};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hits[i].body, order[i]) << i;
        EXPECT_NEAR(hits[i].distance, distance[i], 0.05f) << i;
    }

    world.SphereCastAll({0, 0, 0}, 1.0f, {0, 0, 1}, 25, LayerMask::Of(5), hits);
    EXPECT_EQ(hits.size(), 2u);
    auto first = world.SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, 100, LayerMask::Everything());
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(first->distance, 8.0f, 0.05f);
    // Sideways offset: a sphere of 1 beside boxes of half width 1 grazes them at x = 1.9, not at 2.2.
    EXPECT_TRUE(world.SphereCast({1.9f, 0, 0}, 1.0f, {0, 0, 1}, 100, LayerMask::Of(5)).has_value());
    EXPECT_FALSE(world.SphereCast({2.2f, 0, 0}, 1.0f, {0, 0, 1}, 100, LayerMask::Of(5)).has_value());
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 100, LayerMask::Of(5)).has_value());
}

// The lane probe's geometry: a sphere of 1 swept forward from 1.2 m beside a car's centre, with
// a car of the same size in the next lane (2.2 m over) at each offset along the road. The sweep
// starts 0.1 m short of that car's side, so it overlaps the start while |dz| <= 2.3 + 0.995.
TEST(PhysicsWorld, SphereSweepsCountWhatTheStartingSphereOverlapsAtDistanceZero) {
    const glm::vec3 half{0.9f, 0.7f, 2.3f};
    // A box placed off the body's centre, as the traffic's are: a compound of one box.
    BodySettings car = Box(1.0f, half, 5);
    car.shapes[0].center = {0.0f, 0.2f, 0.0f};
    car.useGravity = false;
    struct Case { float dx, dz; bool hit; float distance; };
    const Case cases[] = {
        {2.2f, -8.0f, false, 0},  // wholly behind the starting sphere
        {2.2f, -3.4f, false, 0},
        {2.2f, -3.2f, true, 0},   // overlapping its back
        {2.2f, -2.0f, true, 0},
        {2.2f, 0.0f, true, 0},    // right beside the mover
        {2.2f, 2.0f, true, 0},
        {2.2f, 3.2f, true, 0},
        {2.2f, 3.4f, true, 3.4f - 2.3f - 0.995f},  // just ahead: the sweep meets its edge
        {2.2f, 50.0f, true, 50.0f - 2.3f - 0.995f},
        {4.4f, 0.0f, false, 0},   // two lanes over
        {2.0f, 0.0f, true, 0},    // the centre inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dz " << c.dz);
        PhysicsWorld world;
        PhysicsBody* own = world.CreateBody(car, {0, 0, 0}, kIdentity);
        PhysicsBody* other = world.CreateBody(car, {c.dx, 0, c.dz}, kIdentity);
        std::vector<RaycastHit> hits;
        world.SphereCastAll({1.2f, 0.2f, 0}, 1.0f, {0, 0, 1}, PhysicsWorld::kUnbounded, LayerMask::Of(5), hits);
        // The caster's own body overlaps the start too; telling it apart is the caller's part.
        ASSERT_GE(hits.size(), 1u);
        EXPECT_EQ(hits[0].body, own);
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_EQ(hits[0].normal, glm::vec3(0, 0, -1));
        EXPECT_NEAR(glm::length(hits[0].point - glm::vec3(0.9f, 0.2f, 0)), 0.0f, 1e-5f);
        if (!c.hit) {
            EXPECT_EQ(hits.size(), 1u);
            continue;
        }
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[1].body, other);
        EXPECT_NEAR(hits[1].distance, c.distance, 0.02f);
        EXPECT_EQ(hits[1].object, other->Owner());
    }
}

// Shapes other than boxes take Bullet's contact test; masked-out layers stay unseen at the start too.
TEST(PhysicsWorld, StartOverlapsSeeEveryShapeOnTheMaskOnly) {
    PhysicsWorld world;
    PhysicsBody* ball = world.CreateBody(Sphere(0.0f, 0.5f, 5), {1.4f, 0, 0}, kIdentity);     // overlaps
    PhysicsBody* clear = world.CreateBody(Sphere(0.0f, 0.5f, 5), {0, 0, -1.6f}, kIdentity);    // 0.1 m clear
    PhysicsBody* plain = world.CreateBody(Box(0.0f, {1, 1, 1}, 5), {-1.5f, 0, 0}, kIdentity);  // plain box
    world.CreateBody(Box(0.0f, {1, 1, 1}, 6), {0, 1.5f, 0}, kIdentity);                         // masked out
    BodySettings capsule = Sphere(0.0f, 0.3f, 5);
    capsule.shapes[0].kind = ColliderShape::Kind::Capsule;
    capsule.shapes[0].height = 2.0f;
    PhysicsBody* pill = world.CreateBody(capsule, {0, -1.2f, 0}, kIdentity);  // its top end reaches in
    std::vector<RaycastHit> hits;
    world.SphereCastAll({0, 0, 0}, 1.0f, {1, 0, 0}, 0.05f, LayerMask::Of(5), hits);
    ASSERT_EQ(hits.size(), 3u);
    std::vector<const PhysicsBody*> found;
    for (const RaycastHit& hit : hits) {
        EXPECT_EQ(hit.distance, 0.0f);
        found.push_back(hit.body);
    }
    EXPECT_EQ(found, (std::vector<const PhysicsBody*>{ball, plain, pill}));  // ties in body order
    EXPECT_NEAR(glm::length(hits[0].point - glm::vec3(0.9f, 0, 0)), 0.0f, 0.05f);
    // Farther along the sweep the clear ball is met as before.
    world.SphereCastAll({0, 0, 0}, 1.0f, {0, 0, -1}, 5.0f, LayerMask::Of(5), hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[3].body, clear);
    EXPECT_NEAR(hits[3].distance, 0.1f, 0.01f);
}

TEST(PhysicsWorld, SameInputsGiveTheSameTrajectory) {
    auto run = [] {
        PhysicsWorld world;
        Ground(world);
        std::vector<PhysicsBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            BodySettings s = Box(100.0f + i, {0.5f, 0.4f, 0.9f});
            s.continuousCollision = true;
            bodies.push_back(world.CreateBody(s, {0.3f * i, 0.5f + 1.1f * i, 0.2f * i},
                                              glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1, 2, 3)))));
        }
        bodies[0]->SetVelocity({3, 0, 40});
        std::vector<glm::vec3> trace;
        for (int step = 0; step < 300; ++step) {
            world.Step();
            for (PhysicsBody* b : bodies) trace.push_back(b->Position());
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

// Plain boxes take the exact slab test; a box off its body's centre of mass becomes a hull and a
// sphere stays Bullet's, so the table crosses both paths and every face a ray can enter.
TEST(PhysicsWorld, RaycastMeetsBoxFacesExactlyWhateverTheirPlacing) {
    PhysicsWorld world;
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    PhysicsBody* plain = world.CreateBody(Box(0.0f, {2, 0.5f, 1}), {0, 0, 0}, yaw90);  // 1 along x, 2 along z
    BodySettings offset = Box(0.0f, {1, 1, 1});
    offset.centerOfMass = glm::vec3(0.0f, -3.0f, 0.0f);
    PhysicsBody* hull = world.CreateBody(offset, {10, 0, 0}, kIdentity);
    PhysicsBody* tilted = world.CreateBody(Box(0.0f, {1, 1, 1}), {20, 0, 0}, tilt);
    PhysicsBody* ball = world.CreateBody(Sphere(0.0f, 1.0f), {30, 0, 0}, kIdentity);
    struct Case { const char* what; glm::vec3 origin, dir; PhysicsBody* want; float distance; glm::vec3 normal; };
    const Case cases[] = {
        {"plain from above", {0, 5, 0}, {0, -1, 0}, plain, 4.5f, {0, 1, 0}},
        {"plain from below", {0.5f, -5, 1.5f}, {0, 1, 0}, plain, 4.5f, {0, -1, 0}},
        {"plain end face after the turn", {0, 0, -9}, {0, 0, 1}, plain, 7.0f, {0, 0, -1}},
        {"plain side face after the turn", {-9, 0, 0}, {1, 0, 0}, plain, 8.0f, {-1, 0, 0}},
        {"plain grazed beyond its turned side", {1.2f, 5, 0}, {0, -1, 0}, nullptr, 0, {}},
        {"plain edge on", {-5, 5, 0}, {1, -1, 0}, plain, 4.5f * 1.41421356f, {0, 1, 0}},
        {"hull from above", {10, 5, 0}, {0, -1, 0}, hull, 4.0f, {0, 1, 0}},
        {"hull from the side", {5, 0, 0.5f}, {1, 0, 0}, hull, 4.0f, {-1, 0, 0}},
        {"tilted from above", {20, 5, 0}, {0, -1, 0}, tilted, 5.0f - 1.0f / std::cos(glm::radians(30.0f)),
         glm::vec3(0, std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)))},
        {"ball from above", {30, 5, 0}, {0, -1, 0}, ball, 4.0f, {0, 1, 0}},
        {"between the bodies", {5, 5, 0}, {0, -1, 0}, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = world.Raycast(c.origin, c.dir, 20.0f, LayerMask::Everything());
        if (c.want == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, c.want);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 2e-3f);
        EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.dir) * hit->distance)), 0.0f, 1e-3f);
    }
}

// The batch must give each ray what Raycast gives it alone, to the bit: the rival's steering sums
// these distances, and a fixed run replays them. The world mixes every leaf the tree can hold
// (static, moving with stretched boxes, offset compounds, turned) and a sphere that only some masks
// see, so both the batch's own test and its fall-back to single casts are crossed.
TEST(PhysicsWorld, RaycastsGiveEachRayWhatRaycastGivesIt) {
    PhysicsWorld world;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto vec = [&](float x, float y, float z) { return glm::vec3(unit(random) * x, unit(random) * y, unit(random) * z); };
    for (int i = 0; i < 40; ++i) {
        BodySettings box = Box(i % 3 == 0 ? 0.0f : 1.0f, glm::abs(vec(1.5f, 1.0f, 2.5f)) + 0.2f, 1 + i % 2);
        box.useGravity = false;
        if (i % 4 == 1) box.shapes[0].center = vec(0.5f, 0.5f, 0.5f);
        const glm::quat turn = glm::angleAxis(unit(random) * 3.0f, glm::normalize(vec(1, 1, 1) + glm::vec3(0, 2, 0)));
        PhysicsBody* body = world.CreateBody(box, vec(8.0f, 2.0f, 40.0f) + glm::vec3(0, 0, 40), turn);
        if (i % 3 != 0) body->SetVelocity(vec(2.0f, 0.0f, 10.0f));
    }
    BodySettings ball = Sphere(0.0f, 1.0f, 3);
    world.CreateBody(ball, {0, 0.5f, 30}, kIdentity);
    for (int i = 0; i < 30; ++i) world.Step();  // leaves move between the trees and stretch

    for (LayerMask mask : {LayerMask::Of(1) | LayerMask::Of(2), LayerMask::Of(2), LayerMask::Everything()}) {
        for (int fan = 0; fan < 20; ++fan) {
            std::vector<PhysicsWorld::Ray> rays;
            const glm::vec3 origin = vec(4.0f, 1.5f, 5.0f) + glm::vec3(0, 0, 15 + 2 * fan);
            for (int r = 0; r < 20; ++r) {  // more than one batch
                rays.push_back({origin, glm::vec3(unit(random) * 0.3f, unit(random) * 0.05f, 1.0f), 10.0f + 3.0f * r});
            }
            rays[3].direction = glm::vec3(0.0f);  // refused like Raycast refuses them
            rays[5].length = -1.0f;
            rays[6].length = PhysicsWorld::kUnbounded;
            rays[7].direction = {0, 0, 1};  // along an axis: infinite inverse components
            std::vector<std::optional<RaycastHit>> hits(rays.size(), RaycastHit{});
            world.Raycasts(rays, mask, hits);
            for (std::size_t r = 0; r < rays.size(); ++r) {
                SCOPED_TRACE(testing::Message() << "mask " << mask.value << " fan " << fan << " ray " << r);
                const auto alone = world.Raycast(rays[r].origin, rays[r].direction, rays[r].length, mask);
                ASSERT_EQ(hits[r].has_value(), alone.has_value());
                if (!alone) continue;
                EXPECT_EQ(hits[r]->body, alone->body);
                EXPECT_EQ(hits[r]->distance, alone->distance);
                EXPECT_EQ(hits[r]->point, alone->point);
                EXPECT_EQ(hits[r]->normal, alone->normal);
            }
        }
    }
}

// More bodies near the rays than the batch gathers: it falls back, and no ray loses its nearest.
TEST(PhysicsWorld, RaycastsThroughACrowdFindTheNearest) {
    PhysicsWorld world;
    for (int i = 0; i < 100; ++i) {
        world.CreateBody(Box(0.0f, {0.3f, 0.3f, 0.3f}), {static_cast<float>(i % 5) - 2.0f, 0, 1.0f + i}, kIdentity);
    }
    std::vector<PhysicsWorld::Ray> rays;
    for (int i = 0; i < 5; ++i) rays.push_back({{static_cast<float>(i) - 2.0f, 0, -5}, {0, 0, 1}, 120});
    rays.push_back({{-2.4f, 0, -5}, {0.004f, 0, 1}, 120});  // drifts into the first column
    std::vector<std::optional<RaycastHit>> hits(rays.size());
    world.Raycasts(rays, LayerMask::Everything(), hits);
    for (std::size_t r = 0; r < rays.size(); ++r) {
        SCOPED_TRACE(r);
        const auto alone = world.Raycast(rays[r].origin, rays[r].direction, rays[r].length, LayerMask::Everything());
        ASSERT_TRUE(hits[r] && alone);
        EXPECT_EQ(hits[r]->body, alone->body);
        EXPECT_EQ(hits[r]->distance, alone->distance);
    }
    EXPECT_NEAR(hits[0]->distance, 5.7f, 1e-4f);
}

// A fan starting inside a body (a sensor inside its own car) never sees that body, but a body
// with a second box beside the one the fan starts in is still seen through that box.
TEST(PhysicsWorld, RaycastsFromInsideABodySeeOnlyWhatTheyCanEnter) {
    PhysicsWorld world;
    BodySettings car = Box(1.0f, {1, 1, 2});
    car.useGravity = false;
    car.shapes[0].center = {0, 0.5f, 0};  // offset: a compound
    world.CreateBody(car, {0, 0, 0}, kIdentity);
    BodySettings twin = Box(0.0f, {1, 1, 1});
    ColliderShape second = twin.shapes[0];
    second.center = {0, 0, 6};
    twin.shapes.push_back(second);
    PhysicsBody* twins = world.CreateBody(twin, {10, 0, 0}, kIdentity);
    PhysicsBody* wall = world.CreateBody(Box(0.0f, {20, 5, 0.5f}), {0, 0, 20}, kIdentity);
    world.Step();
    struct Case { glm::vec3 origin; PhysicsBody* want; float distance; };
    const Case cases[] = {
        {{0, 0.5f, 0}, wall, 19.5f},   // inside the car: straight through it
        {{10, 0, 0}, twins, 5.0f},     // inside the first box of two: the second still counts
        {{10, 0, 6}, wall, 13.5f},     // inside the second, the last box ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin.x << " " << c.origin.z);
        const PhysicsWorld::Ray rays[] = {{c.origin, {0, 0, 1}, 50}, {c.origin, {0.01f, 0, 1}, 50}};
        std::optional<RaycastHit> hits[2];
        world.Raycasts(rays, LayerMask::Everything(), hits);
        for (int r = 0; r < 2; ++r) {
            const auto alone = world.Raycast(rays[r].origin, rays[r].direction, rays[r].length, LayerMask::Everything());
            ASSERT_TRUE(hits[r] && alone);
            EXPECT_EQ(hits[r]->body, alone->body);
            EXPECT_EQ(hits[r]->distance, alone->distance);
        }
        EXPECT_EQ(hits[0]->body, c.want);
        EXPECT_NEAR(hits[0]->distance, c.distance, 1e-4f);
    }
}
