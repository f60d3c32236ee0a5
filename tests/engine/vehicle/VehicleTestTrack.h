/*
 * Sets up a single car on an endless flat plane for the vehicle tests, with its tuning read from
 * the shipped JSON on first use and then shared. The car keeps using the track's own world and
 * controls, so a test drives it by writing to controls and then stepping the world.
 */
#pragma once
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarTuningTable.h"
#include "engine/vehicle/Vehicle.h"

#include <memory>
#include <string>

namespace Korvan::Engine::Testing {

inline const CarTuningTable& ShippedTunings() {
    static const CarTuningTable table = [] {
        CarTuningTable t;
        t.LoadFile(std::string(KORVAN_SOURCE_DIR) + "/assets/CarTuning.json");
        return t;
    }();
    return table;
}

// One car on an endless flat road, driven straight from its controls.
struct TestTrack {
    explicit TestTrack(const CarTuning& tuning, float maxSpeed = 0.0f, glm::vec3 start = {0, 0, 0}) {
        BodySettings road;
        road.mass = 0.0f;
        road.layer = 8;
        ColliderShape plane;
        plane.kind = ColliderShape::Kind::Plane;
        road.shapes.push_back(plane);
        world.CreateBody(road, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        chassis = world.CreateBody(Vehicle::ChassisSettings(tuning, 9), start, glm::quat(1, 0, 0, 0));
        controls.canControl = true;
        controls.externallyDriven = true;
        controls.engineRunning = true;
        controls.maxSpeed = maxSpeed;
        car = std::make_unique<Vehicle>(world, *chassis, tuning, controls);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    float Up() const { return (chassis->Rotation() * glm::vec3(0, 1, 0)).y; }

    // Members are destroyed in reverse order, so the car goes before the controls and the world it
    // was built on.
    PhysicsWorld world;
    CarControls controls;
    PhysicsBody* chassis = nullptr;
    std::unique_ptr<Vehicle> car;
};

}
