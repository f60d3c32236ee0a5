/*
 * Checks the traffic rules on plain inputs, mostly as tables of cases with their expected results.
 * The speed, lane offset, queue and heading tests work on numbers alone. The lane change tests
 * share a fixture that holds an Application and five lane markers, because lane positions are read
 * from scene objects. No frame or physics step runs here: a test passes the state in and looks at
 * the result or the changed car. Where a quick method has a slower twin, the twin supplies the
 * expected answer.
 */
#include "game/traffic/TrafficCarLineChangeSystem.h"
#include "game/traffic/TrafficCarMoveSystem.h"

#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace Korvan::GameScene::Systems {
namespace {

using ChangingLines = TrafficCarComponent::ChangingLines;

TEST(TrafficRecycling, SpeedFollowsThePlayerWithinItsLimits) {
    struct Case {
        float playerVelocityZ, want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Between the limits the speed is 0.7 of the player's, so 50 gives 35. At 100 the 70 is cut to
    // 40, and at 3 the 2.1 is raised to 5. Infinity yields the lower limit, not the upper, and NaN
    // does the same, so the result stays finite.
    const Case cases[] = {
        {100.0f, 40.0f}, {50.0f, 35.0f}, {10.0f, 7.0f}, {3.0f, 5.0f}, {-20.0f, 5.0f},
        {0.0f, 5.0f},    {inf, 5.0f},    {-inf, 5.0f},  {std::nanf(""), 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerVelocityZ);
        EXPECT_FLOAT_EQ(TrafficCarMoveSystem::GetRecycleSpeed(c.playerVelocityZ), c.want);
    }
}

TEST(TrafficRecycling, LaneOffsetsAlternateAheadAndBehind) {
    // The distance grows by 40 per lane while the sign flips: lane 3 gives 3 * 40 = 120 ahead,
    // lane 4 gives 160 behind.
    const float want[] = {0.0f, 40.0f, -80.0f, 120.0f, -160.0f};
    for (std::uint32_t lane = 0; lane < 5; ++lane) EXPECT_EQ(TrafficCarMoveSystem::GetLaneOffset(lane), want[lane]);
}

TEST(TrafficQueue, OnlyACarCloseAheadInTheSameLineCounts) {
    const glm::vec3 car{1.1f, 0.5f, 100.0f};
    struct Case {
        const char* what;
        glm::vec3 other;
        bool queued;
    };
    // The limits are exclusive: a gap of exactly 10 ahead or 0.1 sideways no longer counts, and
    // neither does a gap of zero, which is what keeps a car from queuing behind itself.
    const Case cases[] = {
        {"9.9 ahead", {1.1f, 0.5f, 109.9f}, true},
        {"10.0 ahead", {1.1f, 0.5f, 110.0f}, false},
        {"level", {1.1f, 0.5f, 100.0f}, false},
        {"9.9 behind", {1.1f, 0.5f, 90.1f}, false},
        {"0.09 to the side", {1.19f, 0.5f, 105.0f}, true},
        {"0.1 to the side, changing lanes", {1.2f, 0.5f, 105.0f}, false},
        {"another lane", {3.3f, 0.5f, 105.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrafficCarMoveSystem::IsQueued(car, {c.other}), c.queued);
        // Its own position never queues a car, and order in the list does not matter.
        EXPECT_EQ(TrafficCarMoveSystem::IsQueued(car, {car, c.other, {0.0f, 0.0f, 500.0f}}), c.queued);
    }
    EXPECT_FALSE(TrafficCarMoveSystem::IsQueued(car, {}));
}

// The step answers every car in one sweep; it must agree with the plain check for every car of a
// busy road (cars in and between the lines, bunched and spread, several at the same z), whatever
// order along the road it starts from: fresh, last step's, or one turned right round, and with
// each car listed once per player's round, where it stood then.
TEST(TrafficQueue, TheSweepAgreesWithThePlainCheck) {
    std::vector<glm::vec3> positions;
    // Being in the same line does not chain: 1.19 is within 0.1 of both 1.1 and 1.2, yet those two
    // are not in line with each other. A sweep that sorted cars into fixed lines would fail here.
    const float xs[] = {-3.3f, -1.1f, -1.05f, 1.1f, 1.19f, 1.2f, 3.3f};
    const float zs[] = {0.0f, 0.0f, 5.0f, 9.9f, 10.0f, 12.5f, 19.95f, 20.0f, 33.0f, 41.0f, 45.0f};
    for (std::size_t i = 0; i < std::size(xs); ++i) {
        for (std::size_t j = 0; j < std::size(zs); ++j) {
            // Leaves out every third pairing so the lines differ in their gaps, and shifts every
            // other line by 0.5. The doubled 0.0 survives in the -1.1 line, putting two cars on
            // the same spot, where neither may hold up the other.
            if ((i + j) % 3 != 0) positions.push_back({xs[i], 0.5f, zs[j] + 0.5f * static_cast<float>(i % 2)});
        }
    }
    // Declared outside the loop on purpose: the order left by one pass is the starting order of
    // the next, so the passes depend on running in this sequence.
    std::vector<int> byZ;
    std::vector<std::uint8_t> queued;
    for (const char* start : {"fresh", "kept", "reversed", "after a move", "two rounds"}) {
        SCOPED_TRACE(start);
        if (std::string_view(start) == "reversed") std::reverse(byZ.begin(), byZ.end());
        // This car goes from 12.5 to 42.5 while byZ still ranks it at its old place.
        if (std::string_view(start) == "after a move") positions[3].z += 30.0f;  // one car recycled ahead
        if (std::string_view(start) == "two rounds") {
            // Fixed before the loop, since the list grows with every push. Afterwards byZ from the
            // last pass covers only half of the positions, so the sweep also has to take in the
            // new ones.
            const std::size_t cars = positions.size();
            for (std::size_t i = 0; i < cars; ++i) positions.push_back(positions[i]);
            positions[cars + 5].z += 30.0f;  // recycled in the second round: a ghost stays behind
            positions[cars + 8].z -= 3.0f;
        }
        TrafficCarMoveSystem::MarkQueued(positions, byZ, queued);
        // Stops the test on a mismatch, because the loop below indexes queued by position.
        ASSERT_EQ(queued.size(), positions.size());
        EXPECT_TRUE(std::is_sorted(byZ.begin(), byZ.end(), [&](int a, int b) { return positions[a].z < positions[b].z; }));
        int held = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const bool plain = TrafficCarMoveSystem::IsQueued(positions[i], positions);
            EXPECT_EQ(queued[i] != 0, plain) << positions[i].x << ", " << positions[i].z;
            held += plain ? 1 : 0;
        }
        // Both answers occur, so the agreement means something.
        EXPECT_GT(held, 0);
        EXPECT_LT(held, static_cast<int>(positions.size()));
    }
}

// The cruise heading is worked out with fewer operations than the general rotation; it must give
// the very same bits, signs of zero included, or the traffic would drift apart from the runs it
// had. Every mix of signed zeros, ones and awkward values, then rotations of any size.
TEST(TrafficHeading, ForwardMatchesTheGeneralRotationBitForBit) {
    // Comparing floats with == would let 0.0 pass for -0.0 and would fail two identical NaNs;
    // comparing the bits does neither.
    const auto bits = [](glm::vec3 v) { return std::bit_cast<std::array<std::uint32_t, 3>>(v); };
    // The extremes matter once multiplied: 3e20 squared overflows to infinity and 1e-30 squared
    // underflows to zero, so a reordered sum would show.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -3e-20f, 0.70710678f, -0.5f, 3e20f};
    int checked = 0;
    for (float x : values) {
        for (float y : values) {
            for (float z : values) {
                for (float w : values) {
                    const glm::quat q(w, x, y, z);
                    ASSERT_EQ(bits(TrafficCarLineChangeSystem::Forward(q)), bits(q * glm::vec3(0.0f, 0.0f, 1.0f)))
                        << x << " " << y << " " << z << " " << w;
                    ++checked;
                }
            }
        }
    }
    // A fixed seed gives the same number sequence on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, and the scaling maps them to -1 up to, but not
        // including, 1.
        return static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (int i = 0; i < 200000; ++i) {
        const float scale = i % 2 == 0 ? 1.0f : 1e-4f;  // also the near-identity turns the traffic holds
        const glm::quat q = glm::normalize(glm::quat(1.0f, next() * scale, next() * scale, next() * scale) *
                                           (i % 3 == 0 ? glm::quat(next(), next(), next(), next()) : glm::quat(1, 0, 0, 0)));
        ASSERT_EQ(bits(TrafficCarLineChangeSystem::Forward(q)), bits(q * glm::vec3(0.0f, 0.0f, 1.0f)))
            << q.x << " " << q.y << " " << q.z << " " << q.w;
        ++checked;
    }
    EXPECT_GT(checked, 200000);
}

class LaneChangeTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so app already exists when the markers are created.
    // Indices run from left to right, 2.2 apart.
    LaneChangeTest() {
        for (float x : {-3.3f, -1.1f, 1.1f, 3.3f, 5.5f}) {
            Engine::SceneObject& marker = Engine::CreateObject("Lane");
            marker.GetTransform().SetPosition({x, 0.0f, 0.0f});
            lanes.push_back(&marker.AddComponent<RoadLineView>());
        }
    }

    float YawOf(const TrafficCarComponent& car) const {
        // Holds for a turn about the y axis alone. A zero quaternion also reads as 0 degrees here,
        // so tests need to check the length separately.
        return glm::degrees(2.0f * std::atan2(car.steeringAngle.y, car.steeringAngle.w));
    }

    Engine::Application app;
    std::vector<RoadLineView*> lanes;
};

TEST_F(LaneChangeTest, AChangeSteersArrivesOrEndsAtTheEdge) {
    struct Case {
        const char* what;
        ChangingLines state;
        int lane;
        float x, speed;
        ChangingLines wantState;
        int wantLane;
        float wantYaw;
        int laneCount;
    };
    // The tolerance is speed / 30 and includes its end. In the last row the car is 0.2 past lane
    // 0, outside its tolerance of 1/30, so only the edge ends the change and the index stays 1.
    const Case cases[] = {
        {"right, on its way", ChangingLines::Right, 1, -1.1f, 15.0f, ChangingLines::Right, 1, 1.0f, 4},
        // Tolerance 15/30 = 0.5: arrived from 0.6 short of the next lane's 1.1.
        {"right, within tolerance", ChangingLines::Right, 1, 0.6f, 15.0f, ChangingLines::Straight, 2, 0.0f, 4},
        {"right, just short", ChangingLines::Right, 1, 0.59f, 15.0f, ChangingLines::Right, 1, 1.0f, 4},
        {"right from the last lane", ChangingLines::Right, 3, 3.3f, 15.0f, ChangingLines::Straight, 3, 0.0f, 4},
        // A lane beyond the edge is never reached: the change ends at 3.5 without a new lane.
        {"right toward a lane past the edge", ChangingLines::Right, 3, 3.5f, 5.0f, ChangingLines::Straight, 3, 0.0f,
         5},
        {"right, short of the edge", ChangingLines::Right, 3, 3.49f, 5.0f, ChangingLines::Right, 3, 1.0f, 5},
        {"left, on its way", ChangingLines::Left, 2, 1.1f, 30.0f, ChangingLines::Left, 2, -1.0f, 4},
        // Speed 30: tolerance 1, so from lane 2 at 1.1 toward -1.1 the car is there by -0.1.
        {"left, within tolerance", ChangingLines::Left, 2, -0.11f, 30.0f, ChangingLines::Straight, 1, 0.0f, 4},
        {"left from lane 0", ChangingLines::Left, 0, -3.3f, 30.0f, ChangingLines::Straight, 0, 0.0f, 4},
        {"left past the edge", ChangingLines::Left, 1, -3.5f, 1.0f, ChangingLines::Straight, 1, 0.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With four lanes, index 3 is the last and has no neighbour to the right; with five it has
        // one at 5.5, beyond the edge.
        const std::vector<RoadLineView*> lines(lanes.begin(), lanes.begin() + c.laneCount);
        TrafficCarComponent car{};
        car.changingLines = c.state;
        car.currentLineIndex = c.lane;
        car.speed = c.speed;
        TrafficCarLineChangeSystem::ContinueChange(car, c.x, lines);
        EXPECT_EQ(car.changingLines, c.wantState);
        EXPECT_EQ(car.currentLineIndex, c.wantLane);
        EXPECT_NEAR(YawOf(car), c.wantYaw, 1e-4f);
        EXPECT_NEAR(glm::length(car.steeringAngle), 1.0f, 1e-6f) << "a unit rotation, never the zero start value";
    }
}

TEST_F(LaneChangeTest, TheTargetLaneIsReadWhereItsMarkerStandsNow) {
    // At speed 30 the tolerance is 1, so the moved marker is reached from 1.0 but not from 0.99.
    // Against its old place at 1.1, 0.99 would already have counted as arrived.
    lanes[2]->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    TrafficCarComponent car{};
    car.changingLines = ChangingLines::Right;
    car.currentLineIndex = 1;
    car.speed = 30.0f;
    TrafficCarLineChangeSystem::ContinueChange(car, 0.99f, lanes);
    EXPECT_EQ(car.changingLines, ChangingLines::Right);
    TrafficCarLineChangeSystem::ContinueChange(car, 1.0f, lanes);
    EXPECT_EQ(car.currentLineIndex, 2);
}

TEST_F(LaneChangeTest, OnlyAnotherTrafficCarTakesTheLane) {
    Engine::SceneObject& self = Engine::CreateObject("Self");
    self.AddComponent<TrafficCarView>();
    self.GetTransform().SetPosition({1.1f, 0.5f, 10.0f});
    Engine::SceneObject& other = Engine::CreateObject("Other");
    other.AddComponent<TrafficCarView>();
    other.GetTransform().SetPosition({3.3f, 0.5f, 900.0f});
    Engine::SceneObject& rail = Engine::CreateObject("Rail");
    Engine::SceneObject& player = Engine::CreateObject("Player");

    // Only the object is filled in, so the answers below rest on what was hit, not on a hit
    // distance.
    auto hit = [](Engine::SceneObject& object) {
        Engine::RaycastHit h;
        h.object = &object;
        return h;
    };
    const glm::vec3 own = self.GetTransform().Position();
    EXPECT_FALSE(TrafficCarLineChangeSystem::IsLaneTaken({}, own));
    EXPECT_FALSE(TrafficCarLineChangeSystem::IsLaneTaken({hit(self), hit(rail), hit(player)}, own));
    // The other car comes last, so the search has to go on past the rail and the mover itself.
    EXPECT_TRUE(TrafficCarLineChangeSystem::IsLaneTaken({hit(rail), hit(self), hit(other)}, own)) << "however far";
}

}
}
