#include "game/bot/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene::Bot {

int AutopilotDriver::NearestLane(const TrafficSight& sight) const {
    int nearest = -1;
    for (int lane = 0; lane < sight.laneCount; ++lane) {
        if (sight.laneOncoming[lane]) continue;
        if (nearest < 0 || std::abs(sight.laneX[lane] - sight.position.x) < std::abs(sight.laneX[nearest] - sight.position.x)) {
            nearest = lane;
        }
    }
    return nearest < 0 ? 0 : nearest;
}

bool AutopilotDriver::InTheWay(const TrafficSight& sight, int car, float x) const {
    const float now = sight.carPosition[car].x;
    if (std::abs(now - x) < settings_.laneHalfWidth) return true;
    // Traffic drifts over slowly while it changes lanes; where it is heading counts too.
    const float soon = now + sight.carVelocity[car].x * settings_.cutInTime;
    return std::abs(soon - x) < settings_.laneHalfWidth;
}

AutopilotDriver::Lead AutopilotDriver::LeadAt(const TrafficSight& sight, float x) const {
    Lead lead{kClear, 0.0f};
    for (int i = 0; i < sight.carCount; ++i) {
        const glm::vec3& car = sight.carPosition[i];
        if (car.z <= sight.position.z || !InTheWay(sight, i, x)) continue;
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

float AutopilotDriver::Room(float ownSpeed, const Lead& lead) const { return lead.gap - SafeGap(ownSpeed, lead.speed); }

bool AutopilotDriver::AlongsideIsTaken(const TrafficSight& sight, float x) const {
    for (int i = 0; i < sight.carCount; ++i) {
        if (!InTheWay(sight, i, x)) continue;
        const float ahead = sight.carPosition[i].z - sight.position.z;
        if (ahead > -settings_.alongsideBehind && ahead < settings_.alongsideAhead) return true;
        // A faster car coming up behind would run into it before the move is done.
        const float closing = sight.carVelocity[i].z - sight.velocity.z;
        if (ahead < 0.0f && closing > 0.0f && (-ahead - settings_.carLength) / closing < settings_.rearTime) return true;
    }
    return false;
}

bool AutopilotDriver::CanCrossTo(const TrafficSight& sight, int lane) const {
    const int side = lane > targetLane_ ? 1 : -1;
    const float speed = sight.velocity.z;
    for (int k = 1, between = targetLane_ + side; between != lane; ++k, between += side) {
        if (between < 0 || between >= sight.laneCount || sight.laneOncoming[between]) return false;
        const float x = sight.laneX[between];
        if (AlongsideIsTaken(sight, x)) return false;
        const Lead crossing = LeadAt(sight, x);
        // What it closes in on that car by the time it is over that lane.
        const float closing = std::max(speed - crossing.speed, 0.0f) * settings_.laneTime * static_cast<float>(k);
        if (crossing.gap <= SafeGap(speed, crossing.speed) + settings_.crossingMargin + closing) return false;
    }
    return true;
}

glm::vec2 AutopilotDriver::Decide(const TrafficSight& sight) {
    if (sight.laneCount <= 0) return {0.0f, 0.0f};
    if (targetLane_ < 0 || targetLane_ >= sight.laneCount) {
        targetLane_ = NearestLane(sight);
        offset_ = 0.0f;
    }
    const float speed = sight.velocity.z;
    const float centre = sight.laneX[targetLane_];

    // Move over only once settled where it last aimed, so that it never weaves between two.
    const bool settled = std::abs(sight.position.x - (centre + offset_)) < settings_.arrived;
    Lead lead = LeadAt(sight, centre + offset_);
    if (settled && offset_ != 0.0f && !AlongsideIsTaken(sight, centre)) {
        // Back to the middle of the lane once the car it made room for is no longer in the way.
        const Lead middle = LeadAt(sight, centre);
        if (middle.gap >= lead.gap) {
            offset_ = 0.0f;
            lead = middle;
        }
    }
    if (settled && lead.gap < SafeGap(speed, lead.speed) + settings_.passAhead) {
        int bestLane = targetLane_;
        float bestOffset = offset_;
        Lead bestLead = lead;
        const float lowest = sight.laneX[0] - settings_.nudge;
        const float highest = sight.laneX[sight.laneCount - 1] + settings_.nudge;
        auto consider = [&](int lane, float offset) {
            // Oncoming lanes are left to the oncoming traffic.
            if (lane < 0 || lane >= sight.laneCount || sight.laneOncoming[lane]) return;
            const float x = sight.laneX[lane] + offset;
            if (x < lowest || x > highest || AlongsideIsTaken(sight, x)) return;
            const Lead other = LeadAt(sight, x);
            // Worth it only for clearly more room beyond the safe gap there: a faster lead, or
            // one not coming the wrong way, leaves more.
            if (Room(speed, other) > Room(speed, bestLead) + settings_.betterBy) {
                bestLane = lane;
                bestOffset = offset;
                bestLead = other;
            }
        };
        // Nearer lanes first, so that a tie keeps the shorter move.
        for (int step = 1; step < sight.laneCount; ++step) {
            for (int side : {-1, 1}) {
                if (CanCrossTo(sight, targetLane_ + side * step)) consider(targetLane_ + side * step, 0.0f);
            }
        }
        // A car that straddles the lane line is often passed by keeping to the far side of the lane.
        if (offset_ == 0.0f) {
            consider(targetLane_, -settings_.nudge);
            consider(targetLane_, settings_.nudge);
        }
        targetLane_ = bestLane;
        offset_ = bestOffset;
        lead = bestLead;
    }

    const float aim = sight.laneX[targetLane_] + offset_;
    const float error = aim - sight.position.x;
    const float steer = std::clamp(error * settings_.steerGain - sight.velocity.x * settings_.steerDamping, -1.0f, 1.0f);

    // While moving over, what is in the way where it still is counts as much as what is ahead
    // where it aims.
    if (std::abs(error) >= settings_.arrived) {
        const Lead leaving = LeadAt(sight, sight.position.x);
        if (Room(speed, leaving) < Room(speed, lead)) lead = leaving;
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
