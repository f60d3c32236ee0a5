/*
 * Turns the traffic of the game world into a JSON section for the console. Section finds the world
 * and hands it to Write, which lists the cars and adds the recycled count. Both only read the
 * world: a missing pool, transform or rigid body gives an empty list or zeros in place of an
 * error.
 */
#include "console/TrafficState.h"

#include "console/GameSceneProbe.h"
#include "engine/app/ConsoleJson.h"
#include "engine/ecs/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/TrafficCarMoveComponent.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Korvan::Console {

namespace {

using GameScene::Components::TrafficCarComponent;

const char* StateName(TrafficCarComponent::ChangingLines state) {
    switch (state) {
        case TrafficCarComponent::ChangingLines::Right: return "Right";
        case TrafficCarComponent::ChangingLines::Left: return "Left";
        // Every value other than Right and Left reads as Straight.
        default: return "Straight";
    }
}

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}

void TrafficState::Section(nlohmann::ordered_json& section) {
    // With no world the section is left untouched, so it stays null only if the caller passed it
    // in null.
    if (Engine::World* world = GameSceneProbe::FindWorld()) Write(*world, section);
}

void TrafficState::Write(const Engine::World& world, nlohmann::ordered_json& section) {
    // Made an array at once, so a world with no cars gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Straight from the pools, which a reader must not make: in the order the cars were added.
    if (const Engine::Pool<TrafficCarComponent>* cars = world.FindPool<TrafficCarComponent>()) {
        for (int entity : cars->Entities()) {
            const TrafficCarComponent& car = cars->Get(entity);
            // A car lacking its transform is reported at the origin, and one lacking its rigid
            // body as standing still.
            const glm::vec3 position = car.transform ? car.transform->Position() : glm::vec3(0.0f);
            const glm::vec3 velocity = car.rigidbody ? car.rigidbody->Velocity() : glm::vec3(0.0f);
            // The yaw is wrapped to between -180 and 180 degrees by std::remainder: 270 becomes
            // -90 and 350 becomes -10, so headings near zero stay close together.
            list.push_back({
                {"position", Engine::ConsoleVec(position)},
                {"lane", car.currentLineIndex},
                {"direction", Engine::ConsoleFloat(car.direction)},
                {"speed", Engine::ConsoleFloat(car.speed)},
                {"velocity", Engine::ConsoleVec(velocity)},
                {"yaw", Engine::ConsoleFloat(car.transform ? std::remainder(car.transform->EulerAngles().y, 360.0f) : 0.0f)},
                {"crash", car.isCrash},
                {"changingLines", StateName(car.changingLines)},
                // JSON has no NaN: the numbers above print 0 for one, so say so here.
                {"finite", IsFinite(position) && IsFinite(velocity) && std::isfinite(car.speed)},
            });
        }
    }
    // Cars brought back from behind the player (or lost): the cars the player has passed, nearly.
    const auto* settings = world.FindPool<GameScene::Components::TrafficCarMoveComponent>();
    // The count is kept on the move settings component, so the first entity of that pool is read.
    // The emptiness check must come before front(), and no settings means 0.
    const std::uint32_t recycled =
        settings && !settings->Entities().empty() ? settings->Get(settings->Entities().front()).trafficCarIndex : 0u;
    section = nlohmann::ordered_json{{"cars", std::move(list)}, {"recycled", recycled}};
}

}
