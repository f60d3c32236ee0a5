#include "game/traffic/TrafficIndex.h"

#include "engine/ecs/World.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Korvan::GameScene::Systems {

namespace {
constexpr float kCarWidth = 1.8f;     // m across within which a recycled car would touch another
constexpr float kCarGap = 1.0f;       // m a recycled car keeps from another, bumper to bumper
constexpr float kMaxShift = 30.0f;    // m a recycled car may be moved from its place to clear others
constexpr float kClearSlack = 0.01f;  // m: a place one rounding off the edge of a car still clears it
constexpr double kBucketLength = 8.0;  // m of road per bucket, about one reach between two cars
// Buckets beyond this many from zero share the last one: no car so far out fits a key otherwise.
constexpr double kKeyLimit = 1099511627776.0;  // 2^40
constexpr std::size_t kMinBuckets = 64;

// Not bit_cast: the browser build's library lacks it.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}

void TrafficIndex::Build(Pool<TrafficCarComponent>& cars, Filter& traffic) {
    const std::size_t count = traffic.Entities().size();
    places_.resize(count);
    previous_.resize(count);
    bucketOf_.resize(count);
    // Twice as many buckets as cars: cars wrapped round the ring onto a bucket in use are rare.
    heads_.resize(std::max(kMinBuckets, std::bit_ceil(count * 2)));
    std::fill(heads_.begin(), heads_.end(), -1);
    longestHalf_ = 0.0f;
    for (Answer& answer : answers_) answer.kept = false;
    int slot = 0;
    for (int entity : traffic) {
        const TrafficCarComponent& car = cars.Get(entity);
        const float nan = std::nanf("");
        const glm::vec3 at = car.transform ? car.transform->Position() : glm::vec3(nan);
        places_[slot] = {at.x, at.z, car.halfLength, -1};
        // A car whose half-length is not a number overlaps nothing, so it need not widen a search.
        if (car.halfLength > longestHalf_) longestHalf_ = car.halfLength;
        bucketOf_[slot] = -1;
        Link(slot);
        ++slot;
    }
}

void TrafficIndex::Move(int slot, glm::vec3 position) {
    // An answer stays good while no car moves into or out of the buckets it looked in.
    for (Answer& answer : answers_) {
        if (answer.kept && !(Outside(slot, answer.firstKey, answer.lastKey) &&
                             (!std::isfinite(position.z) ||
                              Key(position.z) < answer.firstKey || Key(position.z) > answer.lastKey))) {
            answer.kept = false;
        }
    }
    Unlink(slot);
    places_[slot].x = position.x;
    places_[slot].z = position.z;
    Link(slot);
}

std::int64_t TrafficIndex::Key(double z) {
    return static_cast<std::int64_t>(std::floor(std::clamp(z / kBucketLength, -kKeyLimit, kKeyLimit)));
}

void TrafficIndex::Link(int slot) {
    const float z = places_[slot].z;
    if (!std::isfinite(z)) return;  // it overlaps nothing, wherever a search looks
    const int bucket = static_cast<int>(static_cast<std::uint64_t>(Key(z)) & (heads_.size() - 1));
    bucketOf_[slot] = bucket;
    previous_[slot] = -1;
    places_[slot].next = heads_[bucket];
    if (heads_[bucket] >= 0) previous_[heads_[bucket]] = slot;
    heads_[bucket] = slot;
}

void TrafficIndex::Unlink(int slot) {
    const int bucket = bucketOf_[slot];
    if (bucket < 0) return;
    const int next = places_[slot].next;
    const int before = previous_[slot];
    if (before >= 0) {
        places_[before].next = next;
    } else {
        heads_[bucket] = next;
    }
    if (next >= 0) previous_[next] = before;
    bucketOf_[slot] = -1;
}

float TrafficIndex::PastOverlaps(Search& search, float z, float toward) const {
    // Every car that can overlap lies within the longest reach of z; the bucket either side takes
    // in what rounding the float comparisons below may let through.
    const double reach = static_cast<double>(search.halfLength) + longestHalf_ + kCarGap;
    const double low = static_cast<double>(z) - reach;
    const double high = static_cast<double>(z) + reach;
    float past = z;
    if (std::isnan(low) || std::isnan(high)) return past;  // a place not on the road overlaps nothing
    const std::int64_t first = Key(low) - 1;
    const std::int64_t last = Key(high) + 1;
    search.firstKey = std::min(search.firstKey, first);
    search.lastKey = std::max(search.lastKey, last);
    const glm::vec3 place = search.place;
    const float halfLength = search.halfLength;
    const auto mask = heads_.size() - 1;
    const std::int64_t span = std::min<std::int64_t>(last - first + 1, static_cast<std::int64_t>(heads_.size()));
    for (std::int64_t k = 0; k < span; ++k) {
        for (int other = heads_[static_cast<std::uint64_t>(first + k) & mask]; other >= 0;) {
            const Place& car = places_[other];
            const int next = car.next;
            if (other != search.self) {
                const float carReach = halfLength + car.halfLength + kCarGap;
                // Written so that a car lost to NaN overlaps nothing.
                if (std::fabs(car.x - place.x) < kCarWidth && std::fabs(car.z - z) < carReach - kClearSlack) {
                    past = toward > 0.0f ? std::max(past, car.z + carReach) : std::min(past, car.z - carReach);
                }
            }
            other = next;
        }
    }
    return past;
}

// Each round steps past every car in the way, so it ends within as many rounds as there are cars;
// the cap ends it sooner in a jam.
std::optional<float> TrafficIndex::NearestClear(Search& search, float toward) const {
    const float start = search.place.z;
    float z = start;
    for (;;) {
        const float past = PastOverlaps(search, z, toward);
        if (past == z) return z;
        if (std::fabs(past - start) > kMaxShift) return std::nullopt;
        z = past;
    }
}

std::optional<float> TrafficIndex::Find(Search& search) const {
    const float place = search.place.z;
    const std::optional<float> ahead = NearestClear(search, 1.0f);
    if (ahead && *ahead == place) return ahead;
    const std::optional<float> behind = NearestClear(search, -1.0f);
    if (!ahead) return behind;
    if (!behind) return ahead;
    return *ahead - place <= place - *behind ? ahead : behind;
}

bool TrafficIndex::Outside(int slot, std::int64_t firstKey, std::int64_t lastKey) const {
    if (slot < 0 || bucketOf_[slot] < 0) return true;
    const std::int64_t key = Key(places_[slot].z);
    return key < firstKey || key > lastKey;
}

std::optional<float> TrafficIndex::FindClearZ(glm::vec3 place, float halfLength, int self) {
    if (std::isnan(place.z)) return std::nullopt;  // no step clears a place that is not a number
    const std::uint32_t x = Bits(place.x);
    const std::uint32_t z = Bits(place.z);
    const std::uint32_t half = Bits(halfLength);
    const std::uint64_t hash = (x * 0x9E3779B97F4A7C15ull) ^ (z * 0xC2B2AE3D27D4EB4Full) ^ (half * 0x165667B19E3779F9ull);
    Answer& answer = answers_[(hash >> 32) % kAnswers];
    // The same question has the same answer while the cars it looked at stand still, whichever
    // car asks, as long as neither the asking car nor the one that asked before stood among them.
    if (answer.kept && answer.x == x && answer.z == z && answer.halfLength == half &&
        Outside(self, answer.firstKey, answer.lastKey)) {
        return answer.clear;
    }
    Search search{place, halfLength, self, std::numeric_limits<std::int64_t>::max(),
                  std::numeric_limits<std::int64_t>::min()};
    const std::optional<float> clear = Find(search);
    if (Outside(self, search.firstKey, search.lastKey)) {
        answer = {true, x, z, half, clear, search.firstKey, search.lastKey};
    }
    return clear;
}

}
