// The stage keeps the car it shows when asked for the same car again (the second end of a
// continued run), and makes a new copy for another car.
#include "content/DisplayCopyStage.h"

#include "common/stores/PlayerCars.h"
#include "content/CarTemplates.h"
#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

namespace Korvan::Content {
namespace {

TEST(DisplayCopyStageTest, KeepsTheCopyOfTheSameCarAndReplacesItForAnother) {
    Testing::TempDataDir dataDir;
    Engine::Application app;
    Common::Stores::PlayerCars catalogue;
    std::string error;
    ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
    ASSERT_GE(catalogue.cars.size(), 2u);
    BuildCarTemplates(catalogue);
    const Engine::SceneObject& first = *Engine::Templates::Find(catalogue.cars[0].carName);
    const Engine::SceneObject& second = *Engine::Templates::Find(catalogue.cars[1].carName);
    auto& stage = Engine::CreateObject("Stage").AddComponent<DisplayCopyStage>();
    const auto stages = [] { return Engine::SceneManager::Instance().FindObjects("DisplayStage").size(); };

    Engine::SceneObject* shown = stage.Present(first);
    ASSERT_NE(shown, nullptr);
    stage.SetVisible(false);
    EXPECT_EQ(stage.Present(first), shown);
    EXPECT_EQ(stages(), 1u);

    Engine::SceneObject* other = stage.Present(second);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, shown);
    app.RunFrame();  // destroyed objects go at the frame's end
    EXPECT_EQ(stages(), 1u);
    EXPECT_EQ(stage.Present(second), other);
    Engine::Templates::Clear();
}

}
}
