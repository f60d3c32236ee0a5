#pragma once
#include "engine/scene/BehaviourOf.h"

#include <array>

namespace Korvan::Engine {
class RigidBody;
class Transform;
}

namespace Korvan::GameScene {

// On a traffic car: rolls its wheels about their axles by the distance the body covers along its
// facing, so that the rims turn as fast as the car goes (backward when it backs or slides back).
// Only where frames are drawn: headless they stay as built.
class TrafficWheels final : public Engine::BehaviourOf<TrafficWheels> {
public:
    static constexpr int kMaxWheels = 6;  // a lorry's twin rear axle

    void OnEnable() override;
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::wheels);
        field(&Self::wheelCount);
        field(&Self::radius);
        field.Shown(&Self::angle_, "wheelAngle");
    }

    // The wheel objects, each placed at its wheel's centre with its axle along x; set when the car is built.
    std::array<Engine::Transform*, kMaxWheels> wheels{};
    int wheelCount = 0;
    float radius = 0.3f;  // m

    // Radians turned so far, in [0, 2 pi).
    float Angle() const { return angle_; }

private:
    Engine::RigidBody* body_ = nullptr;
    float angle_ = 0.0f;
};

}
