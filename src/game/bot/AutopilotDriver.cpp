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

AutopilotDriver::Lead AutopilotDriver::LeadIn(const TrafficSight& sight, int lane) const {
    Lead lead{kClear, 0.0f};
    for (int i = 0; i < sight.carCount; ++i) {
        const glm::vec3& car = sight.carPosition[i];
        if (std::abs(car.x - sight.laneX[lane]) > settings_.laneHalfWidth || car.z <= sight.position.z) continue;
        const float gap = std::max(car.z - sight.position.z - settings_.carLength, 0.0f);
        if (gap > settings_.lookAhead || gap >= lead.gap) continue;
        lead = {gap, sight.carVelocity[i].z};
    }
    return lead;
}

float AutopilotDriver::SafeGap(float ownSpeed, float leadSpeed) const {
    const float closing = std::max(ownSpeed - leadSpeed, 0.0f);
    return closing * closing / (2.0f * settings_.braking) + ownSpeed * settings_.reaction + settings_.margin;
}

bool AutopilotDriver::AlongsideIsTaken(const TrafficSight& sight, int lane) const {
    for (int i = 0; i < sight.carCount; ++i) {
        const glm::vec3& car = sight.carPosition[i];
        if (std::abs(car.x - sight.laneX[lane]) > settings_.laneHalfWidth) continue;
        const float ahead = car.z - sight.position.z;
        if (ahead > -settings_.alongsideBehind && ahead < settings_.alongsideAhead) return true;
        // A faster car coming up behind would run into it before the move is done.
        const float closing = sight.carVelocity[i].z - sight.velocity.z;
        if (ahead < 0.0f && closing > 0.0f && (-ahead - settings_.carLength) / closing < settings_.rearTime) return true;
    }
    return false;
}

glm::vec2 AutopilotDriver::Decide(const TrafficSight& sight) {
    if (sight.laneCount <= 0) return {0.0f, 0.0f};
    if (targetLane_ < 0 || targetLane_ >= sight.laneCount) targetLane_ = NearestLane(sight);
    const float speed = sight.velocity.z;

    // Move over only once settled in the last lane chosen, so that it never weaves between two.
    const bool settled = std::abs(sight.position.x - sight.laneX[targetLane_]) < settings_.arrived;
    Lead lead = LeadIn(sight, targetLane_);
    if (settled && lead.gap < SafeGap(speed, lead.speed) + settings_.passAhead) {
        int best = targetLane_;
        Lead bestLead = lead;
        for (int side : {-1, 1}) {
            const int lane = targetLane_ + side;
            if (lane < 0 || lane >= sight.laneCount || AlongsideIsTaken(sight, lane)) continue;
            const Lead other = LeadIn(sight, lane);
            // Worth it only for clearly more room, and room enough to be safe there.
            if (other.gap > bestLead.gap + 20.0f && other.gap > SafeGap(speed, other.speed)) {
                best = lane;
                bestLead = other;
            }
        }
        targetLane_ = best;
        lead = bestLead;
    }

    const float error = sight.laneX[targetLane_] - sight.position.x;
    const float steer = std::clamp(error * settings_.steerGain - sight.velocity.x * settings_.steerDamping, -1.0f, 1.0f);

    // While moving over, the car in the lane it is leaving is still in the way. In the lane it
    // aims for, that car is the lead found already.
    if (const int from = NearestLane(sight); from != targetLane_) {
        const Lead leaving = LeadIn(sight, from);
        if (leaving.gap < lead.gap) lead = leaving;
    }
    const float safe = SafeGap(speed, lead.speed);
    float drive;
    if (lead.gap < safe) {
        // Too close: brake the harder the deeper inside the safe gap.
        drive = -std::clamp(1.2f - lead.gap / safe, 0.3f, 1.0f);
    } else if (lead.gap < safe + settings_.passAhead && speed > lead.speed) {
        drive = 0.0f;  // closing in: lift off and let the gap settle
    } else if (sight.speedKmh < settings_.cruiseKmh) {
        // At least 0.2, so the stick itself gives the throttle rather than the slow-speed helper.
        drive = std::clamp((settings_.cruiseKmh - sight.speedKmh) / 20.0f, 0.25f, 1.0f);
    } else {
        drive = 0.0f;
    }
    return {steer, drive};
}

}
