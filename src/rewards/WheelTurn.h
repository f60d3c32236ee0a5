#pragma once

namespace Korvan::Rewards {

// The wheel frame's turn, one frame at a time: it runs toward decreasing angles, slows by
// kSlowing degrees per frame per frame down to kFloorSpeed, and may stop once its speed is
// kStopSpeed or less, on the first frame within kStopWindow of the drawn segment. The floor is
// below the window, so it cannot step over the segment.
class WheelTurn final {
public:
    static constexpr float kSlowing = 0.035f;    // degrees per frame, per frame
    static constexpr float kFloorSpeed = 2.9f;   // degrees per frame
    static constexpr float kStopSpeed = 3.0f;    // degrees per frame
    static constexpr float kStopWindow = 3.3f;   // degrees
    static constexpr float kDefaultSpeed = 25.0f;  // degrees per frame at the start

    // Where segment index rests: 360 - 45 * index degrees.
    static float SegmentAngle(int index) { return 360.0f - 45.0f * static_cast<float>(index); }

    // One frame, z the frame's angle as read (0..360) and speed the current speed: true when the
    // wheel comes to rest here (on SegmentAngle(target)); otherwise speed slows and the caller,
    // after the next frame, sets the angle to z - speed.
    static bool Step(float z, float& speed, int target);
};

}
