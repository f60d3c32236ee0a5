#pragma once
#include "game/frame/Ecs.h"
#include "game/traffic/TrafficIndex.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Korvan::GameScene::Systems {

// Keeps the traffic around the player every physics step: cars left far behind, or gone far
// ahead, reappear ahead on the lanes in rotation, crashed cars stop, and a car with another close in front slows to
// half its speed.
class TrafficCarMoveSystem final : public IInitSystem, public IRunSystem {
public:
    // Sizes the step's scratch for the traffic spawned, so that no step allocates.
    void Init(Systems& systems) override;
    void Run(Systems& systems) override;

    // m/s of a recycled car: 0.7 of the player's forward velocity, at most 40, at least 5.
    static float GetRecycleSpeed(float playerVelocityZ);
    // m beyond the reappearing distance: 40 per lane index, ahead on odd lanes, behind on even.
    static float GetLaneOffset(std::uint32_t lane);
    // Whether any listed position lies in the car's lane line less than 10 ahead of it on +z.
    static bool IsQueued(glm::vec3 car, const std::vector<glm::vec3>& positions);
    // IsQueued's answer for every listed position at once (all finite): byZ, any order of the
    // indices of positions (last step's is nearly right, so sorting it is cheap), comes back
    // sorted along the road, and queued[i] tells whether positions[i] is held up.
    static void MarkQueued(const std::vector<glm::vec3>& positions, std::vector<int>& byZ,
                           std::vector<std::uint8_t>& queued);

private:
    // Scratch of one step, kept so that a step allocates nothing: the cars' positions in visiting
    // order, their order along the road (kept from step to step) and which are held up.
    std::vector<glm::vec3> positions_;
    std::vector<int> byZ_;
    std::vector<std::uint8_t> queued_;
    // Where every car stands, kept in step as cars are recycled, for finding each one room.
    TrafficIndex index_;
};

}
