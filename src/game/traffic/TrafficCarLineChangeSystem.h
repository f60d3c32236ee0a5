#pragma once
#include "engine/physics/RaycastHit.h"
#include "game/frame/Ecs.h"
#include "game/frame/components/TrafficCarComponent.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::GameScene {
class RoadLineView;
}

namespace Korvan::GameScene::Systems {

// Drives the traffic every physics step (not in the two-way type): steers each car toward its
// wanted heading, settles its spin, blends its velocity toward its cruise, and now and then
// moves it one lane left or right when the lane ahead is free.
class TrafficCarLineChangeSystem final : public IInitSystem, public IRunSystem {
public:
    void Init(Systems& systems) override;
    void Run(Systems& systems) override;

    // One step of a change under way (state Right or Left) for a car at x: ends it at the road's
    // edge or the last lane, counts it arrived within speed / 30 of the target lane, or keeps the
    // wanted yaw of 1° toward it.
    static void ContinueChange(Components::TrafficCarComponent& car, float x,
                               const std::vector<RoadLineView*>& roadLines);
    // rotation * +z, bit for bit, for a finite rotation, with fewer operations: the terms the
    // general rotation of a vector spends on +z's zero components only add zeros.
    static glm::vec3 Forward(glm::quat rotation);
    // Whether a probe's hits, in cast order, hold another traffic car: one whose object stands
    // anywhere but at ownPosition.
    static bool IsLaneTaken(const std::vector<Engine::RaycastHit>& hits, glm::vec3 ownPosition);

private:
    // The last blends asked for each car (by its place in the filter) and their answers. The blends
    // depend on nothing else, and a car cruising straight asks the same ones step after step.
    struct Blends {
        bool turnKnown = false;
        glm::quat current, wanted, turned;
        float turnRate = 0.0f;
        bool paceKnown = false;
        glm::vec3 velocity, cruise, blended;
        float paceRate = 0.0f;
    };

    // Scratch for the probe's hits: kept so that a step allocates nothing.
    std::vector<Engine::RaycastHit> hits_;
    std::vector<Blends> blends_;
};

}
