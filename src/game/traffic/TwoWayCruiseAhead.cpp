#include "game/traffic/TwoWayCruiseAhead.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldOrigin.h"
#include "game/traffic/TwoWayCruise.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

namespace {

constexpr float kLaneHalfWidth = 1.0f;  // m across within which another car is in its lane
// Below this share of its facing along the road a car looks across it: the z bound grows too wide
// to be worth keeping, and the full scan answers.
constexpr float kLeastAlong = 0.25f;
// The z bound's room for rounding: the along test's sum is off by a few float steps of its terms
// at most, and these are a thousand times that (the slack covers terms that underflow).
constexpr float kMargin = 1.001f;
constexpr float kSlack = 0.001f;  // m

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One other car's say in the wanted speed; both ways of looking ask exactly this.
float Behind(const Components::TrafficCarComponent& car, glm::vec3 me, glm::vec3 forward, float wanted) {
    if (!car.transform || !car.rigidbody) return wanted;
    const glm::vec3 d = car.transform->Position() - me;
    const float along = glm::dot(d, forward);
    if (along <= 0.0f || along > TwoWayCruise::kLookAhead || std::fabs(d.x) > kLaneHalfWidth) return wanted;
    const float theirs = std::max(glm::dot(car.rigidbody->Velocity(), forward), 0.0f);
    return std::min(wanted, std::max(theirs + (along - TwoWayCruise::kGap) * TwoWayCruise::kCloseRate, 0.0f));
}

}

float TwoWayCruiseAhead::ScanAll(const Cars& cars, int self, glm::vec3 me, glm::vec3 forward, float cruise) {
    float wanted = cruise;
    for (int other : cars.Entities()) {
        if (other != self) wanted = Behind(cars.Get(other), me, forward, wanted);
    }
    return wanted;
}

float TwoWayCruiseAhead::Wanted(const Cars& cars, int self, glm::vec3 me, glm::vec3 forward, float cruise) {
    const float alongRoad = std::fabs(forward.z);
    if (!(alongRoad >= kLeastAlong) || !Finite(me) || !Finite(forward)) return ScanAll(cars, self, me, forward, cruise);
    if (&cars != cars_ || cars.Count() != count_ || Engine::Transform::LastRevision() != revision_ ||
        Engine::WorldOrigin::Offset() != offset_) {
        Sort(cars);
    }
    if (places_.empty()) return cruise;
    // A car passes the along test only where d.z f.z makes up what d.x f.x (|d.x| <= the lane's
    // half width) and d.y f.y (|d.y| <= the heights' spread) leave of (0, look-ahead]. Rounding
    // is monotone, so a z within the real bound stays within the bound's rounded ends.
    const float spread = std::max(std::fabs(highest_ - me.y), std::fabs(me.y - lowest_));
    const float reach = kLaneHalfWidth * std::fabs(forward.x) + spread * std::fabs(forward.y);
    const float ahead = ((TwoWayCruise::kLookAhead + reach) * kMargin + kSlack) / alongRoad;
    const float behind = (reach * kMargin + kSlack) / alongRoad;
    if (!std::isfinite(ahead)) return ScanAll(cars, self, me, forward, cruise);
    const float low = forward.z > 0.0f ? me.z - behind : me.z - ahead;
    const float high = forward.z > 0.0f ? me.z + ahead : me.z + behind;
    const auto first = std::lower_bound(places_.begin(), places_.end(), low,
                                        [](const Place& place, float z) { return place.z < z; });
    // min picks the same value in any order: the values are NaN (passed by), +0 or above.
    float wanted = cruise;
    for (auto it = first; it != places_.end() && it->z <= high; ++it) {
        if (it->entity != self && cars.Has(it->entity)) wanted = Behind(cars.Get(it->entity), me, forward, wanted);
    }
    return wanted;
}

void TwoWayCruiseAhead::Sort(const Cars& cars) {
    places_.clear();
    // Grows only when the traffic does, which is at a run's start.
    if (places_.capacity() < static_cast<std::size_t>(cars.Count())) places_.reserve(static_cast<std::size_t>(cars.Count()));
    lowest_ = highest_ = 0.0f;
    for (int entity : cars.Entities()) {
        const Components::TrafficCarComponent& car = cars.Get(entity);
        if (!car.transform || !car.rigidbody) continue;
        const glm::vec3 p = car.transform->Position();
        // A car whose place is not finite holds nobody back: its d.x fails the lane test or its
        // along is infinite (fails) or NaN (whose speed is NaN, which min passes by).
        if (!Finite(p)) continue;
        if (places_.empty()) lowest_ = highest_ = p.y;
        lowest_ = std::min(lowest_, p.y);
        highest_ = std::max(highest_, p.y);
        places_.push_back({p.z, entity});
    }
    std::sort(places_.begin(), places_.end(), [](const Place& a, const Place& b) { return a.z < b.z; });
    cars_ = &cars;
    count_ = cars.Count();
    revision_ = Engine::Transform::LastRevision();
    offset_ = Engine::WorldOrigin::Offset();
    ++sorts_;
}

}
