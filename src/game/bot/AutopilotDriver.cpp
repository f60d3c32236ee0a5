#include "game/bot/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Bot {

int AutopilotDriver::NearestLane(const TrafficSight& sight) const {
    int nearest = 0;
    for (int lane = 1; lane < sight.laneCount; ++lane) {
        if (std::abs(sight.laneX[lane] - sight.position.x) < std::abs(sight.laneX[nearest] - sight.position.x)) {
            nearest = lane;
        }
    }
    return nearest;
}

float AutopilotDriver::TimeToCarAhead(const TrafficSight& sight, int lane) const {
    float best = kClear;
    for (int i = 0; i < sight.carCount; ++i) {
        const glm::vec3& car = sight.carPosition[i];
        if (std::abs(car.x - sight.laneX[lane]) > settings_.laneHalfWidth) continue;
        const float gap = car.z - sight.position.z - settings_.carLength;
        if (car.z <= sight.position.z || gap > settings_.lookAhead) continue;
        // Closing speed, never so small that a close car looks harmless.
        const float closing = std::max(sight.velocity.z - sight.carVelocity[i].z, 1.0f);
        best = std::min(best, std::max(gap, 0.0f) / closing);
    }
    return best;
}

bool AutopilotDriver::AlongsideIsTaken(const TrafficSight& sight, int lane) const {
    for (int i = 0; i < sight.carCount; ++i) {
        const glm::vec3& car = sight.carPosition[i];
        if (std::abs(car.x - sight.laneX[lane]) > settings_.laneHalfWidth) continue;
        const float ahead = car.z - sight.position.z;
        if (ahead > -settings_.alongsideBehind && ahead < settings_.alongsideAhead) return true;
    }
    return false;
}

glm::vec2 AutopilotDriver::Decide(const TrafficSight& sight) {
    if (sight.laneCount <= 0) return {0.0f, 0.0f};
    if (targetLane_ < 0 || targetLane_ >= sight.laneCount) targetLane_ = NearestLane(sight);

    // Move over only once settled in the last lane chosen, so that it never weaves between two.
    const bool settled = std::abs(sight.position.x - sight.laneX[targetLane_]) < settings_.arrived;
    float ahead = TimeToCarAhead(sight, targetLane_);
    if (settled && ahead < settings_.passTime) {
        int best = targetLane_;
        float bestTime = ahead;
        for (int side : {-1, 1}) {
            const int lane = targetLane_ + side;
            if (lane < 0 || lane >= sight.laneCount || AlongsideIsTaken(sight, lane)) continue;
            const float time = TimeToCarAhead(sight, lane);
            if (time > bestTime * 1.5f && time > settings_.brakeTime) {
                best = lane;
                bestTime = time;
            }
        }
        targetLane_ = best;
        ahead = bestTime;
    }

    const float error = sight.laneX[targetLane_] - sight.position.x;
    const float steer = std::clamp(error * settings_.steerGain - sight.velocity.x * settings_.steerDamping, -1.0f, 1.0f);

    // While moving over, the car in the lane it is leaving is still in the way.
    const float danger = std::min(ahead, TimeToCarAhead(sight, NearestLane(sight)));
    float drive;
    if (danger < settings_.brakeTime) {
        drive = -1.0f;
    } else if (sight.speedKmh < settings_.cruiseKmh) {
        // At least 0.2, so the stick itself gives the throttle rather than the slow-speed helper.
        drive = std::clamp((settings_.cruiseKmh - sight.speedKmh) / 20.0f, 0.25f, 1.0f);
    } else {
        drive = 0.0f;
    }
    return {steer, drive};
}

}
