#pragma once
#include "game/bot/TrafficSight.h"

#include <glm/vec2.hpp>

namespace Korvan::GameScene::Bot {

// The bot's judgement: from what it sees, where its thumb puts the stick. It keeps to a lane,
// moves one lane over when the car ahead gets close and a neighbouring lane is clearer and free
// alongside, and brakes when there is no way past.
class AutopilotDriver final {
public:
    struct Settings {
        float cruiseKmh = 95.0f;        // speed it holds on a clear road
        float laneHalfWidth = 1.6f;     // m either side of a lane line that count as in the lane
        float carLength = 5.0f;         // m, nose to tail of a car ahead
        float lookAhead = 160.0f;       // m, farther cars do not matter yet
        float passTime = 5.0f;          // s to the car ahead below which it looks for a way past
        float brakeTime = 2.2f;         // s to the car ahead below which it brakes
        float alongsideBehind = 9.0f;   // m behind the car that a lane must be free to move into
        float alongsideAhead = 9.0f;    // m ahead of it
        float steerGain = 0.55f;        // stick per m of lateral error
        float steerDamping = 0.45f;     // stick per m/s of lateral speed
        float arrived = 0.35f;          // m from the lane line that counts as in the lane
    };

    AutopilotDriver() = default;
    explicit AutopilotDriver(const Settings& settings) : settings_(settings) {}

    // The joystick deflection for this frame: x steers, y drives (-1 brakes).
    glm::vec2 Decide(const TrafficSight& sight);

    int TargetLane() const { return targetLane_; }
    // Seconds to the nearest car ahead in a lane; a large number when there is none.
    float TimeToCarAhead(const TrafficSight& sight, int lane) const;
    // Whether a car is beside or close behind or ahead in that lane.
    bool AlongsideIsTaken(const TrafficSight& sight, int lane) const;
    int NearestLane(const TrafficSight& sight) const;

private:
    static constexpr float kClear = 1000.0f;  // s, "no car ahead"

    Settings settings_;
    int targetLane_ = -1;
};

}
