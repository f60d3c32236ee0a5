#pragma once
#include <cstddef>
#include <cstdint>

namespace Korvan::Engine {

class PhysicsBody;
class Transform;

// A body and the scene object it stands for, kept in step by the PhysicsScene: a move made by game
// code (the transform's revision changed) teleports the body before the step; a body that follows
// physics hands its pose to the object after the step.
struct BodyBinding {
    PhysicsBody* body = nullptr;
    Transform* transform = nullptr;
    std::uint64_t revision = 0;   // the transform's revision the body last agreed with
    bool followsBody = false;     // dynamic: the object takes the body's pose after each step
    std::size_t index = static_cast<std::size_t>(-1);  // in the scene's list
};

}
