#pragma once
#include <cstdint>

namespace Korvan::Engine {

class PhysicsWorld;

// The state hash's part for the physics: every body in id order, by id, owner's name, layer, mass,
// kinematic flag, and the world's own doubles for its pose, velocity and angular velocity.
class BodyHash final {
public:
    static std::uint64_t Of(const PhysicsWorld& world);
};

}
