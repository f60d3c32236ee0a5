// The rival's sensor against real bodies: rays cast in a headless physics scene.
#include "engine/scene/ScenePrelude.h"

#include "engine/physics/BoxCollider.h"
#include "game/rival/AICarRaycastView.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Korvan::GameScene {
namespace {

using Engine::SceneObject;

// A post of 0.1 m square whose near face is `distance` along the ray of `yaw` degrees from a
// sensor at the origin facing +z, at the rays' height (1 m up).
struct Post {
    float yaw, distance;
};

class AICarSensorSceneTest : public Engine::Testing::SceneTest {
protected:
    AIInput Sense(std::initializer_list<Post> posts) {
        Load(1, [&](Engine::Scene&) {
            sensor = &Engine::CreateObject("Rival").AddComponent<AICarRaycastView>();
            for (const Post& post : posts) {
                const float yaw = glm::radians(post.yaw);
                const glm::vec3 direction{std::sin(yaw), 0.0f, std::cos(yaw)};
                SceneObject& object = Engine::CreateObject("Post");
                object.GetTransform().SetPositionAndRotation(direction * (post.distance + 0.05f) + glm::vec3(0, 1, 0),
                                                             glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
                object.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.1f, 0.1f, 0.1f));
            }
        });
        app.RunFrame();  // the static bodies are in the world
        return sensor->GetInput();
    }

    AICarRaycastView* sensor = nullptr;
};

TEST_F(AICarSensorSceneTest, NoHitDrivesStraightAtFullThrottle) {
    const AIInput input = Sense({});
    EXPECT_EQ(input.rayInput, 0.0f);
    EXPECT_EQ(input.steerInput, 0.0f);
    EXPECT_EQ(input.handbrakeInput, 0.0f);
    EXPECT_EQ(input.throttleInput, 1.0f);
    EXPECT_EQ(input.brakeInput, 0.0f);
}

TEST_F(AICarSensorSceneTest, OneHitOnTheTwoDegreeRayAtHalfItsLength) {
    const AIInput input = Sense({{2.0f, 15.0f}});
    EXPECT_NEAR(input.rayInput, -0.5f, 1e-3f);
    EXPECT_NEAR(input.steerInput, -0.5f, 1e-3f);
    EXPECT_EQ(input.handbrakeInput, 1.0f);  // line 5 brakes
}

TEST_F(AICarSensorSceneTest, TheSumIsClampedToFullLock) {
    // Line 7 (10°, 20 m) at 4 m gives -0.8, line 6 (3°, 50 m) at 25 m gives -0.5: -1.3 in all.
    const AIInput input = Sense({{10.0f, 4.0f}, {3.0f, 25.0f}});
    EXPECT_EQ(input.rayInput, -1.0f);
    EXPECT_EQ(input.steerInput, -1.0f);
    EXPECT_EQ(input.handbrakeInput, 0.0f);  // neither line brakes
}

TEST_F(AICarSensorSceneTest, HitsOnBothOuterRaysCancel) {
    const AIInput input = Sense({{-10.0f, 8.0f}, {10.0f, 8.0f}});
    EXPECT_NEAR(input.steerInput, 0.0f, 1e-4f);
    EXPECT_EQ(input.handbrakeInput, 0.0f);
}

TEST_F(AICarSensorSceneTest, AnObstacleOnTheLeftSteersRight) {
    const AIInput input = Sense({{-4.0f, 10.0f}});  // line 2: -4°, 50 m
    EXPECT_NEAR(input.steerInput, 0.8f, 1e-3f);
    EXPECT_EQ(input.handbrakeInput, 0.0f);
}

TEST_F(AICarSensorSceneTest, LayersOutsideItsMaskAreNotSeen) {
    sensor = nullptr;
    Load(1, [&](Engine::Scene&) {
        sensor = &Engine::CreateObject("Rival").AddComponent<AICarRaycastView>();
        SceneObject& wall = Engine::CreateObject("Wall");
        wall.SetLayer(9);
        wall.GetTransform().SetPosition({0.0f, 1.0f, 10.0f});
        wall.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(10.0f, 2.0f, 0.2f));
    });
    app.RunFrame();
    EXPECT_LT(sensor->GetInput().steerInput, -0.5f);
    sensor->obstacleLayers = Engine::LayerMask::Everything();
    sensor->obstacleLayers.value &= ~Engine::LayerMask::Of(9).value;
    const AIInput blind = sensor->GetInput();
    EXPECT_EQ(blind.steerInput, 0.0f);
    EXPECT_EQ(blind.handbrakeInput, 0.0f);
}

}
}

namespace Korvan::GameScene {
namespace {

// The sensor keeps each line's turn between steps; a line changed under it must aim anew, and so
// must a fan that grows or shrinks.
TEST_F(AICarSensorSceneTest, LinesChangedBetweenStepsAimAnew) {
    const AIInput before = Sense({{-4.0f, 10.0f}});  // only line 2 (-4°) sees the post
    EXPECT_NEAR(before.steerInput, 0.8f, 1e-3f);
    sensor->raycastLines[1].raycastAngle = -20.0f;  // -20 / -6: 3°, away from the post
    EXPECT_EQ(sensor->GetInput().steerInput, 0.0f);
    sensor->raycastLines[1].raycastAngle = 20.0f;  // back to -4°
    EXPECT_NEAR(sensor->GetInput().steerInput, 0.8f, 1e-3f);
    sensor->raycastLines = {{50.0f, 0.0f, 1.0f, true}};  // one line, straight ahead: misses it
    EXPECT_EQ(sensor->GetInput().steerInput, 0.0f);
    sensor->raycastLines = {{50.0f, 4.0f, -1.0f, false}, {50.0f, 0.0f, 1.0f, true}};  // -4° first again
    EXPECT_NEAR(sensor->GetInput().steerInput, 0.8f, 1e-3f);
}

}
}
