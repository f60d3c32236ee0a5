#pragma once
#include "game/bot/TrafficSight.h"

#include <glm/vec2.hpp>

namespace Korvan::GameScene::Bot {

// The bot's judgement: from what it sees, where its thumb puts the stick. It keeps to a lane and
// a cruising speed; when the car ahead gets close it moves one lane over to a clearer lane that is
// free alongside, or to the far side of its own lane past a car on the line, and when there is no
// way past it follows, braking as hard as the gap needs.
class AutopilotDriver final {
public:
    struct Settings {
        float cruiseKmh = 95.0f;       // speed it holds on a clear road
        float laneHalfWidth = 2.0f;    // m either side of a lane line where a car is in the way
        float carLength = 5.0f;        // m, nose to tail of a car ahead
        float lookAhead = 200.0f;      // m, farther cars do not matter yet
        float braking = 6.0f;          // m/s², the deceleration it plans with
        float reaction = 0.6f;         // s of gap it keeps on top of the braking distance
        float margin = 6.0f;           // m, the gap it keeps to a car at its own speed
        float betterBy = 20.0f;        // m more room that a move must win
        float passAhead = 60.0f;       // m beyond the safe gap at which it starts looking for a way past
        float alongsideBehind = 9.0f;  // m behind the car that a lane must be free to move into
        float alongsideAhead = 9.0f;   // m ahead of it
        float rearTime = 4.0f;         // s a faster car behind in that lane must be away
        float cutInTime = 3.0f;        // s ahead that a car drifting across is judged where it will be
        float crossingMargin = 10.0f;  // m beyond the safe gap ahead in a lane it crosses to one farther over
        float laneTime = 1.5f;         // s it takes to move over by one lane
        float nudge = 0.8f;            // m off the lane's middle it keeps to pass a car on the line
        float steerGain = 1.0f;        // stick per m of lateral error
        float steerDamping = 0.35f;   // stick per m/s of lateral speed
        float arrived = 0.35f;         // m from the lane line that counts as in the lane
    };

    // The nearest car ahead in a lane.
    struct Lead {
        float gap;    // m, bumper to bumper; a large number when the lane is clear
        float speed;  // m/s along +z
    };

    AutopilotDriver() = default;
    explicit AutopilotDriver(const Settings& settings) : settings_(settings) {}

    // The joystick deflection for this frame: x steers, y drives (-1 brakes).
    glm::vec2 Decide(const TrafficSight& sight);

    // The bomb attack drains the bomb below a speed: there the bot holds a speed above it.
    void SetCruiseKmh(float kmh) { settings_.cruiseKmh = kmh; }
    float CruiseKmh() const { return settings_.cruiseKmh; }

    int TargetLane() const { return targetLane_; }
    // m off the target lane's middle it aims for.
    float Offset() const { return offset_; }
    // The nearest car ahead in the way of a car driving along x.
    Lead LeadAt(const TrafficSight& sight, float x) const;
    // The gap it needs to a lead car at that speed, driving at its own.
    float SafeGap(float ownSpeed, float leadSpeed) const;
    // m of gap beyond the safe one; below zero inside it.
    float Room(float ownSpeed, const Lead& lead) const;
    // Whether a car is beside, close behind or close ahead along x.
    bool AlongsideIsTaken(const TrafficSight& sight, float x) const;
    int NearestLane(const TrafficSight& sight) const;

private:
    // Whether car i is, or soon will be, where a car driving along x would hit it.
    bool InTheWay(const TrafficSight& sight, int car, float x) const;
    // Whether every lane between the target lane and that one is free alongside and has room
    // ahead for the time it takes to cross it.
    bool CanCrossTo(const TrafficSight& sight, int lane) const;

    static constexpr float kClear = 10000.0f;  // m, "no car ahead"

    Settings settings_;
    int targetLane_ = -1;
    float offset_ = 0.0f;
};

}
