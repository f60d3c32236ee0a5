#pragma once
#include "game/frame/Ecs.h"
#include "game/frame/components/TrafficCarComponent.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Korvan::GameScene::Systems {

// The traffic cars' places along the road, bucketed by z, so that finding room for a recycled car
// looks only at the cars near it instead of at every car, round after round. A car is known by its
// slot, its place in the traffic filter's visiting order; whoever moves a car tells the index.
class TrafficIndex final {
public:
    // Every car of traffic where it stands now. The storage grows only when the traffic does.
    void Build(Pool<TrafficCarComponent>& cars, Filter& traffic);
    // The car in slot now stands at position.
    void Move(int slot, glm::vec3 position);
    // Where along the road near place a car of halfLength clears every other traffic car: one
    // closer than a car's width across overlaps it within their half-lengths and a gap along. The
    // nearest clear z, place's own when it is clear; nothing when none lies within the shift cap.
    // A car whose x or z is not finite overlaps nothing; self is the asking car's slot (-1: none).
    std::optional<float> FindClearZ(glm::vec3 place, float halfLength, int self);

private:
    struct Place {
        float x, z, halfLength;
        int next;  // the next slot in the same bucket, -1 at the end
    };
    // One search: what it asks, and the keys of the buckets it has looked in so far.
    struct Search {
        glm::vec3 place;
        float halfLength;
        int self;
        std::int64_t firstKey, lastKey;
    };
    // A search's answer, kept while no car moves within the buckets it looked in. In a jam the
    // cars waiting for room take the same few places in turn, step after step.
    struct Answer {
        bool kept;
        std::uint32_t x, z, halfLength;  // the question's bits
        std::optional<float> clear;
        std::int64_t firstKey, lastKey;
    };
    static constexpr std::size_t kAnswers = 64;

    // The farthest end, on the side of toward, of the cars that overlap a car at z, or z itself
    // when none does.
    float PastOverlaps(Search& search, float z, float toward) const;
    std::optional<float> NearestClear(Search& search, float toward) const;
    std::optional<float> Find(Search& search) const;
    // Whether the car in slot stands in no bucket from first to last key: it overlaps nothing there.
    bool Outside(int slot, std::int64_t firstKey, std::int64_t lastKey) const;
    static std::int64_t Key(double z);
    void Link(int slot);
    void Unlink(int slot);

    std::vector<Place> places_;
    std::vector<int> previous_;  // the slot before in its bucket, -1 at the head
    std::vector<int> bucketOf_;  // -1 for a car whose z is not finite: it is in no bucket
    std::vector<int> heads_;     // a ring of buckets along z, wrapping every heads_.size() of them
    float longestHalf_ = 0.0f;   // m, the largest finite half-length, which bounds any reach
    std::array<Answer, kAnswers> answers_{};
};

}
