/*
 * Drives a copy of each car in the shipped catalogue to show that the templates built from it work
 * as vehicles. The catalogue is loaded, BuildCarTemplates fills the template registry, and a scene
 * with one long road is loaded before copies are placed on it. The copies accelerate side by side
 * in one shared simulation and are checked together at the end.
 */
#include "common/stores/PlayerCars.h"
#include "content/CarTemplates.h"
#include "content/GameLayers.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarController.h"

#include <gtest/gtest.h>

namespace Korvan::Content {
namespace {

TEST(CarTemplateDriving, EveryCatalogueCarIsADrivableCarAtItsCatalogueSpeed) {
    Engine::Application app(Engine::ApplicationOptions{.fps = 50});
    Common::Stores::PlayerCars cars;
    std::string error;
    ASSERT_TRUE(Common::Stores::PlayerCars::Load(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "PlayerCars.json",
                                                 cars, error))
        << error;
    BuildCarTemplates(cars);
    app.Scenes().Register(1, "Track", [](Engine::Scene&) {
        Engine::SceneObject& road = Engine::CreateObject("Road");
        road.SetLayer(GameLayers::Road);
        road.AddComponent<Engine::BoxCollider>(glm::vec3(0, -0.5f, 400), glm::vec3(200, 1, 1000));
    });
    app.Scenes().LoadScene(1);
    app.RunFrame();

    std::vector<Engine::CarController*> copies;
    for (std::size_t i = 0; i < cars.cars.size(); ++i) {
        const auto& car = cars.cars[i];
        SCOPED_TRACE(car.carName);
        const Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        // An ASSERT ends the test, so no car is skipped and copies[i] still belongs to
        // cars.cars[i] in the last loop.
        ASSERT_NE(root, nullptr);
        const auto* controller = root->GetComponent<Engine::CarController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->Tuning().name, car.carName);
        EXPECT_FLOAT_EQ(controller->MaxSpeed(), car.upgradeConfiguration.speed);
        EXPECT_EQ(root->Layer(), GameLayers::Player);
        // Copies start 20 apart across the road, at x -80, -60, -40 and so on, which keeps them
        // clear of each other as they drive straight ahead.
        auto& copy = Engine::Instantiate(*root, {-80.0f + 20.0f * static_cast<float>(i), 0.5f, 0.0f},
                                         glm::quat(1, 0, 0, 0));
        auto* driven = copy.GetComponent<Engine::CarController>();
        driven->StartEngine();
        driven->SetCanControl(true);
        driven->InputRecord().throttle = 1.0f;
        copies.push_back(driven);
    }
    // 250 frames at 50 a second are five seconds of full throttle.
    app.RunFrames(250);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(cars.cars[i].carName);
        EXPECT_GT(copies[i]->SpeedKmh(), 60.0f);
        EXPECT_EQ(copies[i]->GetVehicle()->WheelsInContact(), 4);
    }
    Engine::Templates::Clear();
}

}
}
