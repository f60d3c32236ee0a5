/*
 * Builds the traffic templates into a Startup and checks two things: what each template is made
 * of, and how Build and Instantiate behave when they are repeated. The first test reads body,
 * collider, view and cruise from every template, then places a copy in the scene to measure what
 * is drawn, since the drawn bounds are taken from a placed car. The second builds twice and then
 * makes copies of one template under three game types. Templates and the game type live outside
 * the fixture, so both are put back afterwards.
 */
#include "content/TrafficContent.h"

#include "content/GameLayers.h"
#include "game/traffic/TwoWayCruise.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/Startup.h"
#include "game/traffic/RoadPoolSystem.h"
#include "game/traffic/TrafficCarView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Korvan::Content {
namespace {

constexpr float kOriginHeight = 0.1f;  // m, as the game scene holds traffic

using GameScene::Data::GameType;

class TrafficContentTest : public ::testing::Test {
protected:
    // The templates are held outside the fixture and would otherwise stay for the next test. The
    // body of a destructor runs before the members go, so the application still exists while they
    // are cleared.
    ~TrafficContentTest() override { Engine::Templates::Clear(); }

    Engine::Application app;
    GameScene::Startup startup;
};

TEST_F(TrafficContentTest, TwentyFourVariedCarsThatFitTwoAbreast) {
    TrafficContent::Build(startup, kOriginHeight);
    ASSERT_EQ(startup._trafficCars.size(), static_cast<std::size_t>(TrafficContent::kTemplateCount));
    std::set<std::string> models, looks;
    for (Engine::SceneObject* root : startup._trafficCars) {
        SCOPED_TRACE(root->Name());
        ASSERT_TRUE(root->IsTemplate());
        EXPECT_EQ(root->Layer(), GameLayers::Traffic);
        // The pointer checks are fatal assertions because the lines after them dereference the
        // component.
        const auto* body = root->GetComponent<Engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        // Held above the road and upright: cheap to simulate, and it cannot fly or sink.
        EXPECT_FALSE(body->UseGravity());
        EXPECT_TRUE(body->Settings().freezePosition.y);
        EXPECT_TRUE(body->Settings().freezeRotation.x && body->Settings().freezeRotation.z);
        EXPECT_FALSE(body->Settings().freezeRotation.y) << "a hit car spins";
        EXPECT_TRUE(body->Settings().continuousCollision);
        EXPECT_GT(body->Mass(), 0.0f);
        const auto* collider = root->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_LE(collider->Size().x, TrafficContent::kMaxWidth + 1e-5f);
        // Measured from the car's origin, which is held 0.1 m above the road, so the asphalt lies
        // at -0.1. The bound is -0.1 + 0.1 = 0: the box must end above the origin, more than 0.1 m
        // clear of the road.
        const float underside = collider->Center().y - collider->Size().y * 0.5f;
        EXPECT_GT(underside, -kOriginHeight + 0.1f) << "clear of the asphalt";
        const auto* view = root->GetComponent<GameScene::TrafficCarView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->collisionMask, GameLayers::TrafficCrashMask());
        ASSERT_NE(root->GetComponent<GameScene::TwoWayCruise>(), nullptr);

        // Drawn at most as wide as its collider, wheels on the road.
        Engine::SceneObject& copy = Engine::Instantiate(*root, {0.0f, kOriginHeight, 0.0f},
                                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 size = GameScene::Systems::RoadPoolSystem::GetSize(copy);
        EXPECT_LE(size.x, TrafficContent::kMaxWidth + 0.03f);
        EXPECT_NEAR(size.z, collider->Size().z, 0.03f);
        // Starts far above any real bound, so a copy with no drawn child keeps 1e9 and fails the
        // check below. The copy stands at kOriginHeight, which puts the road at world height 0 and
        // the wheels' lowest point with it.
        float lowest = 1e9f;
        for (const Engine::Transform* child : copy.GetTransform().Children()) {
            if (auto* renderer = child->GetSceneObject().GetComponent<Engine::MeshRenderer>()) {
                lowest = std::min(lowest, renderer->WorldBounds().Min().y);
            }
        }
        EXPECT_NEAR(lowest, 0.0f, 1e-4f);
        Engine::Destroy(copy);

        const std::string name = root->Name();
        models.insert(name.substr(name.rfind(' ') + 1));
        // The search starts at index 8 and keeps what follows the first space found from there. If
        // there is none, npos + 1 wraps to 0 and the whole name goes in.
        looks.insert(name.substr(name.find(' ', 8) + 1));
    }
    EXPECT_GE(models.size(), 6u);
    EXPECT_GE(looks.size(), 18u) << "model and paint together vary";
}

TEST_F(TrafficContentTest, TemplatesAreMadeOnceAndCruiseOnlyOnTheTwoWayRoad) {
    TrafficContent::Build(startup, kOriginHeight);
    // A copy of the pointer list, so the comparison after the second Build asks for the same
    // objects in the same order. Templates made anew or appended would both fail it.
    const auto first = startup._trafficCars;
    TrafficContent::Build(startup, kOriginHeight);
    EXPECT_EQ(startup._trafficCars, first) << "made once, kept for the next run";

    for (GameType type : {GameType::OneWay, GameType::TwoWay, GameType::TimeAttack}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Set before Instantiate, because the copy is examined at once, without a frame in
        // between.
        GameScene::GameSceneParameters::gameType = type;
        Engine::SceneObject& copy = Engine::Instantiate(*first[0], {0.0f, 0.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const auto* cruise = copy.GetComponent<GameScene::TwoWayCruise>();
        EXPECT_EQ(cruise->Enabled(), type == GameType::TwoWay);
        if (type == GameType::TwoWay) {
            EXPECT_GE(cruise->Speed(), GameScene::TwoWayCruise::kMinSpeed);
            EXPECT_LE(cruise->Speed(), GameScene::TwoWayCruise::kMaxSpeed);
        }
        Engine::Destroy(copy);
    }
    // The fixture's destructor clears only the templates, so the game type is put back here.
    GameScene::GameSceneParameters::gameType = GameType::OneWay;
}

}
}
