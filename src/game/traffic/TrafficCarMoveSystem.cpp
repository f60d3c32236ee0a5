#include "game/traffic/TrafficCarMoveSystem.h"

#include "engine/ecs/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/frame/SceneData.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/PlayerComponent.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/frame/components/TrafficCarMoveComponent.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarInitSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Korvan::GameScene::Systems {

namespace {
constexpr float kSpeedShare = 0.7f;      // of the player's forward velocity
constexpr float kMaxRecycleSpeed = 40.0f;  // m/s
constexpr float kMinRecycleSpeed = 5.0f;   // m/s
constexpr float kLaneSpacing = 40.0f;      // m between recycled cars of neighbouring lanes
constexpr float kQueueLength = 10.0f;      // m ahead within which a car slows down
constexpr float kSameLine = 0.1f;          // m across within which two cars share a lane line
constexpr float kQueueSpeedShare = 0.5f;   // of its cruise, for a car held up by the one in front
constexpr float kRecycledDecision = 2.0f;  // s until a recycled car first thinks of changing lanes
// m ahead of the player beyond which a car is brought back like one left behind: a car recycled
// at a fast player's pace would otherwise drive away for good from one who slowed down.
constexpr float kFarAhead = 1500.0f;

// Times zero, a finite component gives a zero and an infinite or NaN one gives NaN: one sum
// answers for all three without a branch each.
bool IsFinite(glm::vec3 v) { return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f; }
}

float TrafficCarMoveSystem::GetRecycleSpeed(float playerVelocityZ) {
    // A player velocity gone bad in the physics must not spread into the traffic.
    if (!std::isfinite(playerVelocityZ)) return kMinRecycleSpeed;
    return std::max(std::min(playerVelocityZ * kSpeedShare, kMaxRecycleSpeed), kMinRecycleSpeed);
}

float TrafficCarMoveSystem::GetLaneOffset(std::uint32_t lane) {
    const float offset = kLaneSpacing * static_cast<float>(lane);
    return lane % 2 == 1 ? offset : -offset;
}

bool TrafficCarMoveSystem::IsQueued(glm::vec3 car, const std::vector<glm::vec3>& positions) {
    for (const glm::vec3& p : positions) {
        if (p.z > car.z && std::fabs(p.x - car.x) < kSameLine && std::fabs(p.z - car.z) < kQueueLength) return true;
    }
    return false;
}

void TrafficCarMoveSystem::MarkQueued(const std::vector<glm::vec3>& positions, std::vector<int>& byZ,
                                      std::vector<std::uint8_t>& queued) {
    const int count = static_cast<int>(positions.size());
    if (static_cast<int>(byZ.size()) != count) {
        byZ.resize(positions.size());
        for (int i = 0; i < count; ++i) byZ[i] = i;
    }
    // Insertion sort: cars keep their order along the road from one step to the next, bar the
    // few recycled, so this is close to one pass.
    for (int i = 1; i < count; ++i) {
        const int index = byZ[i];
        const float z = positions[index].z;
        int j = i;
        for (; j > 0 && positions[byZ[j - 1]].z > z; --j) byZ[j] = byZ[j - 1];
        byZ[j] = index;
    }
    queued.assign(positions.size(), 0);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 car = positions[byZ[i]];
        // Only those after it can be ahead; the ones level with it are passed over.
        for (int j = i + 1; j < count; ++j) {
            const glm::vec3 p = positions[byZ[j]];
            if (!(p.z - car.z < kQueueLength)) break;
            if (p.z > car.z && std::fabs(p.x - car.x) < kSameLine) {
                queued[byZ[i]] = 1;
                break;
            }
        }
    }
}

void TrafficCarMoveSystem::Init(Systems& systems) {
    auto& world = systems.GetWorld();
    Filter& traffic = world.Filter<TrafficCarComponent>();
    index_.Build(world.GetPool<TrafficCarComponent>(), traffic);
    // Each car is listed once per player's round.
    const int players = std::max(world.Filter<CarComponent, PlayerComponent>().Count(), 1);
    const auto listed = static_cast<std::size_t>(traffic.Count()) * static_cast<std::size_t>(players);
    positions_.reserve(listed);
    byZ_.reserve(listed);
    queued_.reserve(listed);
}

void TrafficCarMoveSystem::Run(Systems& systems) {
    auto& world = systems.GetWorld();
    const auto& data = systems.GetShared<SceneData>();
    Filter& settingsFilter = world.Filter<TrafficCarMoveComponent>();
    if (settingsFilter.IsEmpty() || data.roadLines.empty()) return;
    auto& settings = world.GetPool<TrafficCarMoveComponent>().Get(*settingsFilter.begin());
    auto& cars = world.GetPool<TrafficCarComponent>();
    auto& drivenCars = world.GetPool<CarComponent>();
    Filter& traffic = world.Filter<TrafficCarComponent>();
    const auto laneCount = static_cast<std::uint32_t>(data.roadLines.size());

    positions_.clear();
    bool indexed = false;  // built at the first recycle: most steps have none
    // The positions hold each car once per player's round; the last round begins here.
    std::size_t lastRound = 0;
    bool finite = true;
    for (int playerEntity : world.Filter<CarComponent, PlayerComponent>().Exc<CountDownComponent>()) {
        const CarComponent& player = drivenCars.Get(playerEntity);
        const float playerZ = player.transform->Position().z;
        if (!std::isfinite(playerZ)) continue;
        lastRound = positions_.size();
        const float playerVelocityZ = player.rigidbody ? player.rigidbody->Velocity().z : 0.0f;
        int slot = -1;
        for (int entity : traffic) {
            ++slot;
            TrafficCarComponent& car = cars.Get(entity);
            if (!car.rigidbody) continue;
            if (car.isCrash) car.rigidbody->SetVelocity(glm::vec3(0.0f));
            const glm::vec3 at = car.transform->Position();
            // A car the physics has thrown out of the world is recycled like one left behind,
            // with its motion cleared, so that it cannot stay lost for the rest of the run.
            const bool lost = !IsFinite(at);
            if (lost) {
                car.rigidbody->SetVelocity(glm::vec3(0.0f));
                car.rigidbody->SetAngularVelocity(glm::vec3(0.0f));
            }
            if (lost || playerZ - at.z > settings.distance || at.z - playerZ > kFarAhead) {
                const std::uint32_t lane = settings.trafficCarIndex % laneCount;
                ++settings.trafficCarIndex;
                const RoadLineView& line = *data.roadLines[lane];
                glm::vec3 position{line.position, data.playerSpawnPosition.y,
                                   playerZ + settings.moveDistance + GetLaneOffset(lane)};
                // Recycled cars take the lanes in turn, so a car can land on one recycled a few
                // turns before (at the start every fifth lands on the first) and the physics would
                // burst them apart: it moves the least that clears the other. In a jam that leaves
                // no room near the place it waits behind for a later turn; a lost car cannot wait.
                if (!indexed) {
                    index_.Build(cars, traffic);
                    indexed = true;
                }
                const std::optional<float> clear = index_.FindClearZ(position, car.halfLength, slot);
                if (!clear && !lost) {
                    positions_.push_back(at);
                    continue;
                }
                if (clear) position.z = *clear;
                car.direction = data.gameType == GameType::TwoWay && line.side % 2 != 0 ? -1.0f : 1.0f;
                const glm::quat rotation = car.direction > 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                                : TrafficCarInitSystem::ReversedRotation();
                car.transform->SetPositionAndRotation(position, rotation);
                car.isCrash = false;
                car.changingLines = TrafficCarComponent::ChangingLines::Straight;
                car.timer = kRecycledDecision;
                car.speed = GetRecycleSpeed(playerVelocityZ);
                car.currentLineIndex = static_cast<int>(lane);
                positions_.push_back(car.transform->Position());
                index_.Move(slot, positions_.back());
                finite = finite && IsFinite(positions_.back());
            } else {
                positions_.push_back(at);  // finite, or it would have been recycled
            }
        }
    }
    if (positions_.empty()) return;  // no player on the road: nobody is held up

    // Finite positions, the usual case: all are answered in one sweep along the road, and the
    // last round's i-th is where the i-th car stands now. Otherwise each car asks alone.
    if (finite) MarkQueued(positions_, byZ_, queued_);
    std::size_t index = lastRound;
    for (int entity : traffic) {
        TrafficCarComponent& car = cars.Get(entity);
        if (!car.rigidbody) continue;
        const bool held = finite ? queued_[index++] != 0 : IsQueued(car.transform->Position(), positions_);
        if (held) car.rigidbody->SetVelocity({0.0f, 0.0f, car.speed * kQueueSpeedShare * car.direction});
    }
}

}
