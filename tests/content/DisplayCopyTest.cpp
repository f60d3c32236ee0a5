/*
 * Builds a display copy of the catalogue's first car and checks that it is only there to be looked
 * at. The checks run in order: layer, enabled components and recorded positions, then what the two
 * cameras see, then two seconds of frames after which no object may have moved and a ray must pass
 * through the car. The copy is made from a template, so the fixture loads the catalogue and builds
 * the templates before the test body runs.
 */
#include "content/DisplayCopy.h"

#include "common/stores/PlayerCars.h"
#include "content/CarTemplates.h"
#include "content/GameLayers.h"
#include "engine/app/Application.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Korvan::Content {
namespace {

// Visits a parent before its children, in child order, so two walks of an unchanged hierarchy meet
// the objects in the same sequence; the position check relies on that.
void Walk(Engine::SceneObject& object, const std::function<void(Engine::SceneObject&)>& visit) {
    visit(object);
    for (Engine::Transform* child : object.GetTransform().Children()) Walk(child->GetSceneObject(), visit);
}

class DisplayCopyTest : public ::testing::Test {
protected:
    DisplayCopyTest() {
        std::string error;
        EXPECT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        BuildCarTemplates(catalogue);
    }
    // Templates are reached through static calls, not through the fixture, so they would otherwise
    // carry over into the next test.
    ~DisplayCopyTest() override { Engine::Templates::Clear(); }

    Testing::TempDataDir dataDir;
    Engine::Application app;
    Common::Stores::PlayerCars catalogue;
};

TEST_F(DisplayCopyTest, StandsStillAndSilentOnItsLayerSeenOnlyByItsOwnCamera) {
    // Made before Build, so the mask checks below show what Build did to a camera that was already
    // there.
    Engine::Camera& game = Engine::CreateObject("GameCamera").AddComponent<Engine::Camera>();
    const Engine::SceneObject& carTemplate = *Engine::Templates::Find(catalogue.cars.front().carName);
    const DisplayCopy::Parts parts = DisplayCopy::Build(carTemplate, {0.5f, 0.0f, 0.5f, 0.5f});
    ASSERT_NE(parts.car, nullptr);
    ASSERT_NE(parts.camera, nullptr);

    int renderers = 0;
    std::vector<glm::vec3> placed;
    Walk(*parts.stage, [&](Engine::SceneObject& object) {
        SCOPED_TRACE(object.Path());
        EXPECT_EQ(object.Layer(), GameLayers::Display);
        for (const auto& behaviour : object.Behaviours()) {
            const bool renderer = dynamic_cast<Engine::MeshRenderer*>(behaviour.get()) != nullptr;
            if (renderer || behaviour.get() == parts.camera) {
                // Adds one only for a renderer that is switched on; the stage's own camera passes
                // through here uncounted, exempt from the check below.
                renderers += renderer && behaviour->IsActiveAndEnabled();
            } else {
                EXPECT_FALSE(behaviour->IsActiveAndEnabled()) << behaviour->TypeName() << ": only what is seen works";
            }
        }
        // The component stays on the copy, but a null Body() means it holds nothing for the
        // physics to simulate.
        if (const auto* body = object.GetComponent<Engine::RigidBody>()) {
            EXPECT_EQ(body->Body(), nullptr);
        }
        placed.push_back(object.GetTransform().Position());
    });
    EXPECT_GT(renderers, 5) << "the body, wheels and the stage's floor";
    EXPECT_NE(parts.car->GetComponent<Engine::RigidBody>(), nullptr) << "the template's parts are kept, switched off";

    // Framed by its camera, which sees only the stage; the game's camera no longer sees the stage.
    EXPECT_EQ(parts.camera->cullingMask, Engine::LayerMask::Of(GameLayers::Display));
    EXPECT_FALSE(Engine::Contains(game.cullingMask, GameLayers::Display));
    EXPECT_TRUE(Engine::Contains(game.cullingMask, Engine::Layers::kDefault));
    EXPECT_EQ(Engine::Camera::Main(), &game);
    // The tolerances let the car's position fall between 0.35 and 0.65 across the view and 0.25
    // and 0.75 up it.
    const glm::vec3 centre = parts.camera->WorldToViewportPoint(parts.car->GetTransform().Position(), 16.0f / 9.0f);
    EXPECT_NEAR(centre.x, 0.5f, 0.15f);
    EXPECT_NEAR(centre.y, 0.5f, 0.25f);
    EXPECT_GT(centre.z, 1.0f);

    app.RunFrames(120);  // 2 s
    std::size_t i = 0;
    Walk(*parts.stage, [&](Engine::SceneObject& object) {
        // Compared exactly, with no tolerance, so even a slight settling under gravity would fail.
        EXPECT_EQ(object.GetTransform().Position(), placed[i++]) << object.Path() << " moved";
    });
    // Nothing of it is in the physics world: a ray straight down through the car meets nothing,
    // where the same ray through an ordinary copy of the template hits it.
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    const glm::vec3 lift{0.0f, 10.0f, 0.0f};
    // Far enough to the side that neither ray can meet the other car.
    const glm::vec3 beside = parts.car->GetTransform().Position() + glm::vec3(50.0f, 0.0f, 0.0f);
    Engine::Instantiate(carTemplate, beside, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    app.RunFrame();
    const glm::vec3 above = parts.car->GetTransform().Position() + lift;
    // This hit gives the miss below its meaning: the same 20-unit ray, from 10 above to 10 below,
    // does find a car that has physics.
    EXPECT_TRUE(Engine::Physics::Raycast(beside + lift, down, 20.0f, Engine::LayerMask::Everything()).has_value());
    EXPECT_FALSE(Engine::Physics::Raycast(above, down, 20.0f, Engine::LayerMask::Everything()).has_value());
}

}
}
