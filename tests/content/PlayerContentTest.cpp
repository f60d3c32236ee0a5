/*
 * Checks the car templates built from the catalogue, then the game scene that uses them. The
 * fixture loads the catalogue and builds one template per car; two tests read those templates
 * without running a scene, measuring the bodies against their collision boxes and comparing their
 * side outlines. The last test registers the scenes, loads the game and runs two frames, after
 * which the views, the camera and the player's car can be reached through the Startup component
 * and its world.
 */
#include "content/PlayerContent.h"

#include "common/SceneIndexes.h"
#include "common/stores/CarTunings.h"
#include "common/stores/PlayerCars.h"
#include "content/CarTemplates.h"
#include "content/RegisterScenes.h"
#include "content/SideProfile.h"
#include "engine/app/Application.h"
#include "engine/ecs/World.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarTuningTable.h"
#include "game/frame/Components.h"
#include "game/frame/Startup.h"
#include "game/player/CarView.h"
#include "game/player/CountDownView.h"
#include "game/player/JoystickView.h"
#include "support/SeededRandom.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvan::Content {
namespace {

class PlayerContentTest : public ::testing::Test {
protected:
    PlayerContentTest() {
        std::string error;
        EXPECT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        BuildCarTemplates(catalogue);
    }
    // The template registry is static, so it is emptied for the tests that follow.
    ~PlayerContentTest() override { Engine::Templates::Clear(); }

    // Members are built from top to bottom: the seed and the data directory are in place before
    // the application starts, and are taken down after it.
    Testing::SeededRandom seeded;
    Testing::TempDataDir dataDir;
    Engine::Application app;
    Common::Stores::PlayerCars catalogue;
};

// Joins the bounds of all the body's parts into one box and compares that with the collision box
// from the car's tuning. The wheels hang on the root, not on the body, so they are left out of the
// measurement and looked up separately.
TEST_F(PlayerContentTest, EveryCarTemplateShowsABodyThatFitsItsCollisionBox) {
    BuildCarTemplates(catalogue);  // again: nothing is added twice
    for (const auto& car : catalogue.cars) {
        SCOPED_TRACE(car.carName);
        const Engine::SceneObject& root = *Engine::Templates::Find(car.carName);
        std::vector<GameScene::CarView*> views;
        root.GetComponents(views);
        ASSERT_EQ(views.size(), 1u);
        const Engine::SceneObject* body = views[0]->car;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Name(), "Body");
        EXPECT_EQ(&body->GetTransform().Parent()->GetSceneObject(), &root);

        const Engine::CarTuning& tuning = Common::Stores::CarTunings::Shared().Get(car.carName);
        std::vector<Engine::MeshRenderer*> parts;
        Engine::Bounds seen;
        // The first part replaces the empty starting box, which would otherwise pull the origin
        // into the result. The flag also shows afterwards whether there was a part at all.
        bool first = true;
        for (const Engine::Transform* child : body->GetTransform().Children()) {
            child->GetSceneObject().GetComponents(parts);
            for (const Engine::MeshRenderer* part : parts) {
                // In the car's frame: the body sits at the collision box's centre.
                Engine::Bounds local = part->LocalBounds();
                local.center += tuning.bodyCenter;
                if (first) seen = local;
                seen.Encapsulate(local);
                first = false;
            }
        }
        ASSERT_FALSE(first) << "the body has parts to show";
        const Engine::Bounds box{tuning.bodyCenter, tuning.bodyHalfExtents};
        // For boxes along the axes, two opposite corners inside mean the whole box is inside. Both
        // corners are drawn in by a thousandth, so a part flush with the collision box still
        // passes.
        EXPECT_TRUE(box.Contains(seen.Min() + 1e-3f) && box.Contains(seen.Max() - 1e-3f)) << "no part sticks out";
        EXPECT_LE(seen.Size().x, 1.8f + 1e-3f) << "two cars pass side by side";
        EXPECT_GT(seen.Size().z, 3.0f);
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            bool drawn = false;
            for (const Engine::Transform* child : root.GetTransform().Children()) {
                // The pointer turns into a bool: a wheel object without a MeshRenderer counts as
                // not drawn, just like a missing one.
                if (child->GetSceneObject().Name() == wheel) drawn = child->GetSceneObject().GetComponent<Engine::MeshRenderer>();
            }
            EXPECT_TRUE(drawn) << wheel;
        }
    }
}

// Takes the side profile of each car's shell mesh and demands a minimum distance between any two,
// so that no catalogue entry is a mere copy of another's shape.
TEST_F(PlayerContentTest, EveryCatalogueCarHasAnOutlineOfItsOwn) {
    std::vector<Korvan::Testing::SideProfile> profiles;
    for (const auto& car : catalogue.cars) {
        const Engine::SceneObject* body = Engine::Templates::Find(car.carName)->GetComponent<GameScene::CarView>()->car;
        const Engine::MeshRenderer* shell = nullptr;
        for (const Engine::Transform* child : body->GetTransform().Children()) {
            // The rival's own paint goes to the renderers named so.
            if (child->GetSceneObject().Name().rfind("Shell", 0) == 0) shell = child->GetSceneObject().GetComponent<Engine::MeshRenderer>();
        }
        ASSERT_NE(shell, nullptr) << car.carName;
        profiles.push_back(Korvan::Testing::ProfileOf(*shell->GetMesh()));
    }
    for (std::size_t a = 0; a < profiles.size(); ++a) {
        // Starting at a + 1 compares each pair once and no car with itself: three cars give 0-1,
        // 0-2 and 1-2.
        for (std::size_t b = a + 1; b < profiles.size(); ++b) {
            EXPECT_GT(Korvan::Testing::ProfileDistance(profiles[a], profiles[b]), 0.05f)
                << catalogue.cars[a].carName << " and " << catalogue.cars[b].carName << " look alike";
        }
    }
}

TEST_F(PlayerContentTest, TheGameSceneGivesThePlayerItsViewsCameraAndCar) {
    RegisterScenes(app.Scenes());
    app.Scenes().LoadScene(static_cast<int>(Common::SceneIndexes::Game));
    app.RunFrames(2);
    // With no Startup object, at(0) throws and the test fails there instead of reading past the
    // end.
    const auto* startup = app.Scenes().Find("Startup").at(0)->GetComponent<GameScene::Startup>();
    ASSERT_NE(startup->GetWorld(), nullptr);

    // Named after their classes, so that scripts reach them.
    const auto joysticks = app.Scenes().Find("JoystickView");
    ASSERT_EQ(joysticks.size(), 1u);
    EXPECT_NE(joysticks[0]->GetComponent<Engine::OnScreenJoystick>(), nullptr);
    EXPECT_EQ(joysticks[0]->GetComponent<GameScene::JoystickView>(), startup->_joystickView);
    const auto countDowns = app.Scenes().Find("CountDownView");
    ASSERT_EQ(countDowns.size(), 1u);
    EXPECT_EQ(countDowns[0]->GetComponent<GameScene::CountDownView>(), startup->_countDownView);

    // The camera looks down the road, tilted down toward the car.
    const glm::vec3 forward = startup->_camera->GetTransform().Forward();
    // Forward has length one, so z above 0.95 keeps the view within about 18 degrees of the road's
    // direction, and y below -0.05 asks for a tilt of at least about 3 degrees downward.
    EXPECT_GT(forward.z, 0.95f);
    EXPECT_LT(forward.y, -0.05f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);

    // The starter car stands on the right-hand lane of the spawn, with its own body and camera.
    Engine::World& world = *startup->GetWorld();
    const int player = *world.Filter<GameScene::Components::PlayerComponent>().begin();
    const auto& car = world.GetPool<GameScene::Components::CarComponent>().Get(player);
    ASSERT_NE(car.carView, nullptr);
    // The body must hang directly under the transform that the car component moves, or the visible
    // car would stay behind.
    EXPECT_EQ(car.carView->car->GetTransform().Parent(), car.transform);
    EXPECT_NEAR(car.transform->Position().x, 1.1f, 1e-3f);
    EXPECT_GT(car.transform->Position().z, 0.0f);
    // The camera stands 3 above and 10 behind the car. The comparison is exact, so any smoothing
    // or lag in these first frames would fail it.
    EXPECT_EQ(startup->_camera->GetTransform().Position(), car.transform->Position() + glm::vec3(0.0f, 3.0f, -10.0f));
}

}
}
