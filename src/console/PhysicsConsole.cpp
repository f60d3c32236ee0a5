/*
 * Lets the console put a car on a test road, drive it and read its motion back. The car command
 * builds the road and the car in place of an earlier pair, carinput then sets that car's inputs,
 * and the car section reports on it. They share no pointer: each looks the car up by its object
 * name, so that name is the link between them. The physics section reads the physics scene's
 * counters and needs no test car.
 */
#include "console/PhysicsConsole.h"

#include "content/GameLayers.h"
#include "engine/physics/Physics.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/ConsoleJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarController.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Korvan::Console {

namespace {

using Engine::ConsoleFloat;

// Away from the highway, so the game's own objects never meet the test car.
constexpr glm::vec3 kTestRoadStart{500.0f, 0.0f, 0.0f};  // m
constexpr float kTestRoadLength = 20000.0f;              // m
constexpr float kTestRoadWidth = 40.0f;                  // m

// Accepts a root object that is not marked destroyed, so a car just replaced is passed over, and
// so is a child that happens to have the same name. The first match wins.
Engine::SceneObject* Find(Engine::Application& app, const char* name) {
    for (Engine::SceneObject* object : app.Scenes().FindObjects(name)) {
        if (!object->IsDestroyed() && object->GetTransform().Parent() == nullptr) return object;
    }
    return nullptr;
}

Engine::CarController* TestCar(Engine::Application& app) {
    Engine::SceneObject* car = Find(app, "CarTest");
    return car ? car->GetComponent<Engine::CarController>() : nullptr;
}

}

void PhysicsConsole::Register(Engine::AutomationConsole& console) {
    console.AddStateSection("physics", [&console](nlohmann::ordered_json& section) {
        Engine::PhysicsScene& physics = console.App().Physics();
        section = {{"bodies", physics.World().BodyCount()},
                   {"touchingPairs", physics.World().TouchingPairCount()},
                   {"contacts", physics.DeliveredContacts()},
                   {"steps", physics.World().StepCount()}};
    });
    console.AddStateSection("car", [&console](nlohmann::ordered_json& section) {
        Engine::CarController* car = TestCar(console.App());
        // Without a test car the section stays as the caller passed it.
        if (car == nullptr) return;
        const Engine::Transform& t = car->GetTransform();
        const auto* rigidbody = car->GetSceneObject().GetComponent<Engine::RigidBody>();
        const Engine::Vehicle* vehicle = car->GetVehicle();
        // The position is relative to the start of the road: a car at (500, 0, 250) in the world
        // reads (0, 0, 250).
        section = {{"name", car->Tuning().name},
                   {"position", Engine::ConsoleVec(t.Position() - kTestRoadStart)},
                   {"rotation", Engine::ConsoleVec(t.EulerAngles())},
                   {"velocity", Engine::ConsoleVec(rigidbody ? rigidbody->Velocity() : glm::vec3(0.0f))},
                   {"speed", ConsoleFloat(car->SpeedKmh())},
                   {"gear", car->Gear()},
                   {"steerLimit", ConsoleFloat(car->SteerAngleLimit())},
                   {"maxSpeed", ConsoleFloat(car->MaxSpeed())},
                   {"wheelsOnGround", vehicle ? vehicle->WheelsInContact() : 0}};
    });

    console.AddCommand("car", "car NAME", [&console](const Engine::ConsoleArgs& args) {
        args.Expect(1, 1, "car NAME");
        const std::string& name = args.Text(0);
        const Engine::SceneObject* carTemplate = Engine::Templates::Find(name);
        // Checked before the old pair is destroyed, so a wrong name leaves the present test car
        // and road in place.
        if (carTemplate == nullptr || carTemplate->GetComponent<Engine::CarController>() == nullptr) {
            throw Engine::ConsoleError("no car template named " + name);
        }
        Engine::Application& app = console.App();
        // The earlier pair has to go first, or the lookup by name could return the old car instead
        // of the new one.
        for (const char* old : {"CarTest", "CarTestRoad"}) {
            if (Engine::SceneObject* object = Find(app, old)) Engine::Destroy(*object);
        }
        Content::GameLayers::Name();
        // The collision matrix is set here, before the road and car are made, so the command does
        // not depend on a game scene having set it.
        Engine::Physics::SetCollisionMatrix(Content::GameLayers::Matrix());
        Engine::SceneObject& road = Engine::CreateObject("CarTestRoad");
        road.SetLayer(Content::GameLayers::Road);
        road.GetTransform().SetPosition(kTestRoadStart);
        // The box is 1 m thick with its centre 0.5 m down, so its top lies at height 0, where the
        // car starts. Along z the centre is at 20000 * 0.5 - 100 = 9900 m, so the road reaches
        // from 100 m behind the start to 19900 m ahead of it.
        road.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, -0.5f, kTestRoadLength * 0.5f - 100.0f),
                                               glm::vec3(kTestRoadWidth, 1.0f, kTestRoadLength));
        Engine::SceneObject& car = Engine::Instantiate(*carTemplate, kTestRoadStart, glm::quat(1, 0, 0, 0));
        // TestCar searches for this name; under another one the car would be out of reach of
        // carinput, the car section and the clean-up above.
        car.SetName("CarTest");
        auto* controller = car.GetComponent<Engine::CarController>();
        controller->SetExternallyDriven(true);
        controller->SetCanControl(true);
        controller->StartEngine();
    });
    console.AddCommand("carinput", "carinput THROTTLE BRAKE STEERING [HANDBRAKE [BOOST]]",
                       [&console](const Engine::ConsoleArgs& args) {
                           args.Expect(3, 5, "carinput THROTTLE BRAKE STEERING [HANDBRAKE [BOOST]]");
                           Engine::CarController* car = TestCar(console.App());
                           if (car == nullptr) throw Engine::ConsoleError("no test car: run car NAME first");
                           // Arguments left out count as 0, and each call replaces all five
                           // inputs. After carinput 1 0 0 1, a plain carinput 1 0 0 therefore
                           // releases the handbrake.
                           auto number = [&](std::size_t i) { return args.Has(i) ? static_cast<float>(args.Number(i)) : 0.0f; };
                           car->OwnInputs() = Engine::CarInputs{number(0), number(1), number(2), number(3), number(4)};
                       });
}

}
