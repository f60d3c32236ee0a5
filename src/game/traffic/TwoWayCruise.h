#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class RigidBody;
}

namespace Korvan::GameScene {
class TrafficCarView;
}

namespace Korvan::GameScene {

// Scene content of the two-way road, whose rules give traffic no cruise of its own: keeps a
// traffic car rolling along its facing at a speed drawn when the car appears (in any other type
// it switches itself off then), held back like a driver would behind a slower car in its lane.
// It only eases the velocity after the rules have run, so a queued car still waits and a crashed
// car (until it is recycled) is left to the rules.
class TwoWayCruise final : public Engine::BehaviourOf<TwoWayCruise> {
public:
    static constexpr float kMinSpeed = 12.0f;  // m/s
    static constexpr float kMaxSpeed = 22.0f;  // m/s
    static constexpr float kEase = 1.0f;       // 1/s toward a higher speed
    static constexpr float kBrake = 4.0f;      // 1/s toward a lower one
    static constexpr float kLookAhead = 40.0f; // m along its facing within which it minds a car
    static constexpr float kGap = 14.0f;       // m, centre to centre, it keeps behind one
    static constexpr float kCloseRate = 0.5f;  // 1/s: m/s faster than the car ahead per m beyond the gap

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    static void Fields(auto& field) { field.Shown(&Self::speed_, "speed"); }

    float Speed() const { return speed_; }

private:
    // The speed it wants now: its cruise, or less behind a slower car in its lane.
    float WantedSpeed() const;

    float speed_ = 0.0f;  // m/s along the car's facing
    // The car's own parts, found when it appears.
    Engine::RigidBody* body_ = nullptr;
    const GameScene::TrafficCarView* view_ = nullptr;
};

}
