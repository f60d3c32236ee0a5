/*
 * Tests for the stop with the incoming speed, and slows the wheel only when it fails.
 */
#include "rewards/WheelTurn.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Rewards {

bool WheelTurn::Step(float z, float& speed, int target) {
    if (std::fabs(z - SegmentAngle(target)) < kStopWindow && speed <= kStopSpeed) return true;
    speed = std::max(kFloorSpeed, speed - kSlowing);
    return false;
}

}
