/*
 * Builds the surroundings traffic tests need: a headless application, an ECS world and the scene
 * data handed to the systems. The Add methods create objects and enter them into that shared data
 * or world, so a test that runs systems through init or fixed calls them first and then starts the
 * groups itself. FixedDriver lets a group run inside the engine's physics loop. Cars and Car reach
 * the traffic entities present in the world afterwards.
 */
#pragma once
#include "engine/app/Application.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Components.h"
#include "game/frame/SceneData.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarView.h"
#include "support/SeededRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvan::GameScene::Testing {

using namespace Components;
using namespace Data;

// Runs a callback in FixedUpdate, so a test's system group steps just before each physics step.
class FixedDriver final : public Engine::BehaviourOf<FixedDriver> {
public:
    void FixedUpdate() override {
        // Calling an empty std::function throws, so a driver without a callback does nothing.
        if (onFixed) onFixed();
    }
    static void Fields(auto& field) { field(&Self::onFixed); }
    std::function<void()> onFixed;
};

// Lanes, traffic templates and a player car on a headless application, for the traffic systems.
class TrafficFixture : public ::testing::Test {
protected:
    static constexpr int kTraffic = 10;
    static constexpr int kPlayer = 11;

    // This runs before the members are destroyed, so the template store is emptied while the
    // application still exists.
    ~TrafficFixture() override { Engine::Templates::Clear(); }

    void AddLanes(const std::vector<float>& xs, const std::vector<int>& sides) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            Engine::SceneObject& marker = Engine::CreateObject("Lane " + std::to_string(i));
            marker.GetTransform().SetPosition({xs[i], 0.0f, 0.0f});
            auto& line = marker.AddComponent<RoadLineView>();
            // The list of sides may be shorter than xs; lanes past its end get side 0.
            line.side = i < sides.size() ? sides[i] : 0;
            data.roadLines.push_back(&line);
        }
    }

    // A floating box car like the game's traffic: no gravity, height and tilt held.
    Engine::SceneObject& AddTemplate(const std::string& name, glm::vec3 size = {1.8f, 1.4f, 4.5f}) {
        Engine::SceneObject& root = Engine::Templates::Create(name);
        root.SetLayer(kTraffic);
        Engine::BodySettings body;
        body.mass = 1400.0f;
        body.useGravity = false;
        // The flags go by axis: y is held while x and z stay free. For rotation it is the reverse,
        // so the car can turn about y but not pitch or roll.
        body.freezePosition = {false, true, false};
        body.freezeRotation = {true, false, true};
        root.AddComponent<Engine::RigidBody>(body);
        root.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), size);
        // The mask holds only the player's layer, so it works together with the layer AddPlayer
        // gives its car.
        root.AddComponent<TrafficCarView>().collisionMask = Engine::LayerMask::Of(kPlayer);
        data.trafficCars.push_back(&root);
        return root;
    }

    void AddTemplates(int count) {
        for (int i = 0; i < count; ++i) AddTemplate("Traffic " + std::to_string(i));
    }

    // The player's car: a floating box moved by the test.
    Engine::SceneObject& AddPlayer(glm::vec3 position, bool countingDown = false) {
        Engine::SceneObject& car = Engine::CreateObject("Player");
        car.SetLayer(kPlayer);
        car.GetTransform().SetPosition(position);
        Engine::BodySettings body;
        body.mass = 1200.0f;
        body.useGravity = false;
        body.freezePosition = {false, true, false};
        auto& rigidbody = car.AddComponent<Engine::RigidBody>(body);
        car.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(1.8f, 1.4f, 4.2f));
        // The member keeps one entity, so after a second call it names the newer car only.
        player = world.NewEntity();
        auto& component = world.GetPool<CarComponent>().Add(player);
        component.transform = &car.GetTransform();
        component.rigidbody = &rigidbody;
        world.GetPool<PlayerComponent>().Add(player);
        if (countingDown) world.GetPool<CountDownComponent>().Add(player);
        return car;
    }

    // Every traffic car's entity, in filter order.
    std::vector<int> Cars() {
        // The result is a copy, so a test can remove cars while it walks the list.
        std::vector<int> out;
        for (int entity : world.Filter<TrafficCarComponent>()) out.push_back(entity);
        return out;
    }
    TrafficCarComponent& Car(int entity) { return world.GetPool<TrafficCarComponent>().Get(entity); }

    Korvan::Testing::SeededRandom seeded;
    // 50 fps: one physics step per frame.
    Engine::Application app{Engine::ApplicationOptions{.fps = 50}};
    Engine::World world;
    SceneData data;
    // Both groups work on the same world and data, so what init creates is there for fixed.
    Engine::Systems init{world, &data};
    Engine::Systems fixed{world, &data};
    int player = -1;
};

}
