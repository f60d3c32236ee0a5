/*
 * Drives single traffic cars for a few frames and compares the turn of their wheels with the
 * distance covered, then checks on the templates that wheels are separate parts sharing a few
 * meshes. The fixture marks the screen as drawn before it builds the templates, and takes both
 * back at the end. The rolling test sets the body's velocity, lets frames run and reads the
 * wheels' local rotation; the mesh test needs no frame at all.
 */
#include "content/TrafficContent.h"
#include "game/traffic/TrafficWheels.h"

#include "engine/app/Application.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"
#include "game/frame/Startup.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Korvan::Content {
namespace {

constexpr float kOriginHeight = 0.1f;  // m

class TrafficWheelsTest : public ::testing::Test {
protected:
    // The wheels are drawn parts: they only turn where frames are drawn.
    TrafficWheelsTest() {
        // A global switch, turned off again in the destructor so that later tests do not run as if
        // frames were drawn.
        Engine::Screen::SetDrawn(true);
        TrafficContent::Build(startup, kOriginHeight);
    }
    ~TrafficWheelsTest() override {
        Engine::Templates::Clear();
        Engine::Screen::SetDrawn(false);
    }

    // The angle between two turns about x, folded into (-pi, pi].
    static float Difference(float a, float b) {
        // fmod keeps the sign of a - b and leaves less than a full turn, so one correction is
        // enough. For a = 3 and b = -3 the difference 6 becomes 6 - 6.283 = -0.283, the short way
        // round.
        float d = std::fmod(a - b, glm::two_pi<float>());
        if (d > glm::pi<float>()) d -= glm::two_pi<float>();
        if (d <= -glm::pi<float>()) d += glm::two_pi<float>();
        return d;
    }

    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};  // one physics step a frame
    GameScene::Startup startup;
};

TEST_F(TrafficWheelsTest, WheelsRollByTheDistanceOverTheirRadiusWhicheverWayTheCarFaces) {
    struct Case {
        float yaw;      // degrees
        float speed;    // m/s along the car's facing
        int frames;
    };
    // Short runs keep the turn under half a revolution, so that its sign shows too.
    const Case cases[] = {{0.0f, 4.0f, 5}, {180.0f, 4.0f, 5}, {90.0f, 6.0f, 3}, {0.0f, -3.0f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " speed " << c.speed);
        const glm::quat facing = Engine::Transform::FromEuler({0.0f, c.yaw, 0.0f});
        Engine::SceneObject& car = Engine::Instantiate(*startup._trafficCars[0], {0.0f, kOriginHeight, 0.0f}, facing);
        const auto& wheels = *car.GetComponent<GameScene::TrafficWheels>();
        ASSERT_EQ(wheels.wheelCount, 4);
        const glm::vec3 centre = wheels.wheels[0]->LocalPosition();
        auto& body = *car.GetComponent<Engine::RigidBody>();
        // The velocity is in world space, so it is built from the car's own forward direction. A
        // negative speed makes the car reverse without turning it.
        body.SetVelocity(car.GetTransform().Forward() * c.speed);
        const glm::vec3 start = car.GetTransform().Position();
        app.RunFrames(c.frames);

        // The projection onto forward keeps the sign: reversing gives a negative distance, and so
        // a negative expected angle that the wheels must match.
        const float travelled = glm::dot(car.GetTransform().Position() - start, car.GetTransform().Forward());
        // Shows first that the car really moved: 4 m/s over 5 frames of 0.02 s is 0.4 m, and -3
        // m/s over 6 frames is -0.36 m.
        EXPECT_NEAR(travelled, c.speed * 0.02f * static_cast<float>(c.frames), 1e-3f);
        // Rolling without slip turns a wheel by distance over radius, in radians. With a radius of
        // 0.32, for example, 0.4 m would give 1.25.
        const float expected = travelled / wheels.radius;
        for (int i = 0; i < wheels.wheelCount; ++i) {
            const glm::quat turn = wheels.wheels[static_cast<std::size_t>(i)]->LocalRotation();
            // A turn by angle a about x has x = sin(a/2) and w = cos(a/2), which this inverts. It
            // holds only while y and z are zero, as checked below. The negated quaternion is the
            // same rotation but reads a full turn off, which Difference removes.
            const float angle = 2.0f * std::atan2(turn.x, turn.w);  // about x alone
            EXPECT_NEAR(Difference(angle, expected), 0.0f, 1e-3f) << "wheel " << i;
            EXPECT_NEAR(turn.y, 0.0f, 1e-6f);
            EXPECT_NEAR(turn.z, 0.0f, 1e-6f);
        }
        EXPECT_EQ(wheels.wheels[0]->LocalPosition(), centre) << "turns in place";
        Engine::Destroy(car);
        // The next case places its car on the same spot, so a frame runs after Destroy before that
        // happens.
        app.RunFrame();
    }
}

TEST_F(TrafficWheelsTest, EveryWheelIsItsOwnPartAndOneMeshServesAModelsSide) {
    // Holds addresses, so two wheels count as one mesh only if they share the very same object,
    // not merely an equal shape.
    std::set<const void*> meshes;
    std::size_t wheelParts = 0;
    for (const Engine::SceneObject* root : startup._trafficCars) {
        SCOPED_TRACE(root->Name());
        const auto* wheels = root->GetComponent<GameScene::TrafficWheels>();
        ASSERT_NE(wheels, nullptr);
        const bool twin = root->Name().ends_with("Lorry");
        EXPECT_EQ(wheels->wheelCount, twin ? 6 : 4);
        for (int i = 0; i < wheels->wheelCount; ++i) {
            const Engine::Transform* wheel = wheels->wheels[static_cast<std::size_t>(i)];
            ASSERT_NE(wheel, nullptr);
            // Each wheel hangs directly on the car's root, so its local rotation is measured
            // against the car itself.
            EXPECT_EQ(wheel->Parent(), &root->GetTransform());
            const auto* renderer = wheel->GetSceneObject().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            meshes.insert(renderer->GetMesh().get());
            ++wheelParts;
        }
    }
    // Seven models, two sides each: the cars' wheels draw in a handful of instanced calls.
    EXPECT_LE(meshes.size(), 14u);
    // Guards the sharing from the other side: with a mesh for every wheel the two counts would be
    // equal. With 14 meshes, more than 56 wheels must use them.
    EXPECT_GT(wheelParts, meshes.size() * 4);
}

}
}
