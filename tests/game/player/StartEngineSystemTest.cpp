/*
 * Checks that a start marker hands control to the cars and clears their inputs. The fixture builds
 * two cars in a loaded scene, links their controllers to entities and leaves them locked with
 * leftover inputs. A test then posts a marker on a separate entity and runs the system once. The
 * marker must be gone after that pass.
 */
#include "game/player/StartEngineSystem.h"

#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/Components.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene::Systems {
namespace {

class StartEngine : public ::testing::Test {
protected:
    StartEngine() {
        app.Scenes().Register(2, "Game", [this](Engine::Scene&) {
            // A reference to the array slot, so the controller made here is stored in the fixture.
            // The slots stay null until the frame that loads the scene has run, which is why the
            // entities are made after it.
            for (auto*& controller : controllers) {
                Engine::SceneObject& car = Engine::CreateObject("Car");
                car.AddComponent<Engine::RigidBody>();
                controller = &car.AddComponent<Engine::CarController>();
            }
        });
        app.Scenes().LoadScene(2);
        app.RunFrame();
        systems.Add<StartEngineSystem>();
        for (Engine::CarController* controller : controllers) {
            const int car = world.NewEntity();
            world.GetPool<CarComponent>().Add(car).carController = controller;
            controller->SetCanControl(false);
            // Values other than the defaults, so the checks after the start can tell a real reset
            // from inputs that were never set.
            controller->OwnInputs() = {0.5f, 0.5f, 0.5f, 1.0f, 1.0f};
            controller->InputRecord() = {0.3f, 0.3f, 0.3f, 0.3f, 1.0f};
        }
    }
    void PostStart() { world.GetPool<StartEngineComponent>().Add(world.NewEntity()); }

    Engine::Application app;
    Engine::World world;
    Engine::Systems systems{world};
    Engine::CarController* controllers[2] = {};
};

TEST_F(StartEngine, WaitsForTheMarkerThenReleasesEveryCarInOnePass) {
    systems.Run();
    EXPECT_FALSE(controllers[0]->CanControl()) << "no marker, no start";

    PostStart();
    systems.Run();
    for (Engine::CarController* controller : controllers) {
        EXPECT_TRUE(controller->CanControl());
        const Engine::CarInputs& own = controller->OwnInputs();
        EXPECT_EQ(own.throttle, 0.0f);
        EXPECT_EQ(own.brake, 0.0f);
        EXPECT_EQ(own.steering, 0.0f);
        EXPECT_EQ(own.handbrake, 0.0f) << "the countdown's handbrake comes off";
        EXPECT_EQ(controller->InputRecord(), Engine::CarInputs{});
        EXPECT_EQ(controller->Damage(), 0.0f);
    }
    EXPECT_TRUE(world.Filter<StartEngineComponent>().IsEmpty());
}

TEST_F(StartEngine, AMarkerWithNoCarIsConsumedWithoutEffect) {
    // A world of its own, since the fixture's already holds two cars. Its alive count must fall
    // back to 0, so the marker's entity goes along with the component.
    Engine::World empty;
    Engine::Systems group{empty};
    group.Add<StartEngineSystem>();
    const int marker = empty.NewEntity();
    empty.GetPool<StartEngineComponent>().Add(marker);
    group.Run();
    EXPECT_FALSE(empty.IsAlive(marker));
    EXPECT_EQ(empty.AliveCount(), 0);
}

}
}
