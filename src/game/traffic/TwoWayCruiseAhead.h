#pragma once
#include "engine/ecs/Pool.h"
#include "game/frame/components/TrafficCarComponent.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Korvan::GameScene {

// The speed a cruising car may keep behind the traffic in its lane, looking only at the cars whose
// z lies near its own: the traffic's places sorted along the road, made again whenever any
// transform has moved since, so within a fixed step the cruising cars share one sorting. Its
// answer is the full scan's, bit for bit.
class TwoWayCruiseAhead final {
public:
    using Cars = Engine::Pool<Components::TrafficCarComponent>;

    // The cruise, or less behind a slower car in the lane of the car self standing at me facing
    // forward: every other car looked at.
    static float ScanAll(const Cars& cars, int self, glm::vec3 me, glm::vec3 forward, float cruise);
    // The same answer from the sorted places; the full scan where no bound along z holds (a car
    // turned across the road, a place that is not finite).
    float Wanted(const Cars& cars, int self, glm::vec3 me, glm::vec3 forward, float cruise);
    // The places are made again at the next question (the traffic's world is going away).
    void Forget() { cars_ = nullptr; }

    // How many times the places were sorted: a test's way to see them kept within a step.
    int Sorts() const { return sorts_; }

private:
    struct Place {
        float z;
        int entity;
    };

    void Sort(const Cars& cars);

    std::vector<Place> places_;  // every car with a finite place, by z
    float lowest_ = 0.0f, highest_ = 0.0f;  // m, the heights' spread among them
    // What the places were made from: while all of it stands, they are where the cars stand.
    const Cars* cars_ = nullptr;
    int count_ = 0;
    std::uint64_t revision_ = 0;
    glm::dvec3 offset_{0.0};
    int sorts_ = 0;
};

}
