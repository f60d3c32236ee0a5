// Physics costs: one step of a road, the player's raycast car and N traffic bodies, and single
// casts among 30 bodies. Traffic is built the way the game can afford it (no gravity, height and
// tilt locked, never paired with the road) and, for comparison, as plain falling boxes on the road.
#include "common/stores/CarTunings.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarControls.h"
#include "engine/vehicle/CarTuningTable.h"
#include "engine/vehicle/Vehicle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Korvan::Engine;

namespace {

constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 11;
constexpr int kTrafficLayer = 10;
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

enum class TrafficKind { Floating, FloatingSwept, OnTheRoad };

struct Highway {
    Highway(int traffic, TrafficKind kind) {
        CollisionMatrix matrix;
        matrix.SetCollides(kRoadLayer, kRoadLayer, false);
        if (kind != TrafficKind::OnTheRoad) matrix.SetCollides(kTrafficLayer, kRoadLayer, false);
        world.SetCollisionMatrix(matrix);
        // Ten road pieces of 40 m, as the road pool lays them.
        BodySettings piece;
        piece.mass = 0.0f;
        piece.layer = kRoadLayer;
        ColliderShape slab;
        slab.halfExtents = {7.5f, 0.5f, 20.0f};
        slab.center = {0.0f, -0.5f, 20.0f};
        piece.shapes.push_back(slab);
        for (int i = 0; i < 10; ++i) world.CreateBody(piece, {0, 0, -100.0f + 39.9f * i}, kIdentity);

        const CarTuning& tuning = Korvan::Common::Stores::CarTunings::Shared().Get("CarCompact");
        PhysicsBody* chassis = world.CreateBody(Vehicle::ChassisSettings(tuning, kCarLayer), {0, 0, 0}, kIdentity);
        controls.canControl = true;
        controls.externallyDriven = true;
        controls.engineRunning = true;
        controls.own.throttle = 1.0f;
        player = std::make_unique<Vehicle>(world, *chassis, tuning, controls);

        BodySettings car;
        car.mass = 1500.0f;
        car.layer = kTrafficLayer;
        ColliderShape box;
        box.halfExtents = {0.9f, 0.75f, 2.2f};
        box.center = {0.0f, 0.95f, 0.0f};
        car.shapes.push_back(box);
        if (kind != TrafficKind::OnTheRoad) {
            car.useGravity = false;
            car.freezePosition = {false, true, false};
            car.freezeRotation = {true, false, true};
            car.continuousCollision = kind == TrafficKind::FloatingSwept;
        }
        // Four lanes, spread over the 350 m the recycling keeps traffic in, or closer when there are many.
        const float spacing = std::max(12.0f, 350.0f / std::max(1.0f, traffic / 4.0f));
        for (int i = 0; i < traffic; ++i) {
            const float x = -3.3f + 2.2f * static_cast<float>(i % 4);
            const float z = spacing * static_cast<float>(i / 4) + 3.0f * static_cast<float>(i % 4) - 50.0f;
            trafficBodies.push_back(world.CreateBody(car, {x, 0.0f, z}, kIdentity));
        }
        for (int i = 0; i < 100; ++i) Step();  // settled, moving
    }
    // What the traffic systems do each step: set every car's cruising velocity.
    void Step() {
        for (PhysicsBody* body : trafficBodies) body->SetVelocity({0.0f, 0.0f, 25.0f});
        world.Step();
    }

    PhysicsWorld world;
    CarControls controls;
    std::unique_ptr<Vehicle> player;
    std::vector<PhysicsBody*> trafficBodies;
};

void Step(benchmark::State& state, TrafficKind kind) {
    const int traffic = static_cast<int>(state.range(0));
    Highway highway(traffic, kind);
    for (auto _ : state) highway.Step();
    state.counters["bodies"] = static_cast<double>(highway.world.BodyCount());
    state.counters["traffic"] = traffic;
}

void StepFloatingTraffic(benchmark::State& state) { Step(state, TrafficKind::Floating); }
void StepFloatingSweptTraffic(benchmark::State& state) { Step(state, TrafficKind::FloatingSwept); }
void StepTrafficOnTheRoad(benchmark::State& state) { Step(state, TrafficKind::OnTheRoad); }

BENCHMARK(StepFloatingTraffic)->Arg(0)->Arg(24)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepFloatingSweptTraffic)->Arg(24)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepTrafficOnTheRoad)->Arg(24)->Arg(100)->Unit(benchmark::kMicrosecond);

// Thirty bodies around the cast, as the rival's rays and the lane-change probe see the traffic.
struct CastField {
    CastField() {
        BodySettings car;
        car.mass = 0.0f;
        car.layer = kTrafficLayer;
        ColliderShape box;
        box.halfExtents = {0.9f, 0.75f, 2.2f};
        car.shapes.push_back(box);
        for (int i = 0; i < 30; ++i) {
            world.CreateBody(car, {-3.3f + 2.2f * static_cast<float>(i % 4), 0.95f, 10.0f + 20.0f * i}, kIdentity);
        }
        world.Step();
    }
    PhysicsWorld world;
};

void Raycast(benchmark::State& state) {
    CastField field;
    const float length = static_cast<float>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(field.world.Raycast({1.1f, 1.0f, 0}, {0, 0, 1}, length));
}

void SphereSweep(benchmark::State& state) {
    CastField field;
    const float length = state.range(0) > 0 ? static_cast<float>(state.range(0)) : PhysicsWorld::kUnbounded;
    std::vector<RaycastHit> hits;
    hits.reserve(64);
    for (auto _ : state) {
        field.world.SphereCastAll({1.1f + 1.2f, 0.95f, 0}, 1.0f, {0, 0, 1}, length, LayerMask::Everything(), hits);
        benchmark::DoNotOptimize(hits.data());
    }
}

BENCHMARK(Raycast)->Arg(30)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereSweep)->Arg(150)->Arg(0)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
