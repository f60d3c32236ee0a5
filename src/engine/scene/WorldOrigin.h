#pragma once
#include "engine/core/Signal.h"

#include <glm/vec3.hpp>

namespace Korvan::Engine {

// Moves the whole world back toward the origin, so that the positions near whoever drives stay
// small. Positions are floats: 1 mm apart at 10 km but 6 cm at 1,000 km, and everything they
// feed (the picture, the wheels hung from the car, a body placed from its object) would step by
// that much.
class WorldOrigin final {
public:
    // Adds offset to the position of every root of the active scene, then tells the listeners:
    // the physics moves its bodies along in its own precision. A move made by code and not yet
    // handed to its body stays pending. An offset that is a multiple of the positions' own step
    // (a power of two of a few km) moves them exactly.
    static void Shift(glm::vec3 offset);
    // The sum of the shifts since the active scene was loaded: a position now, less this, is
    // where it would be had the world never moved.
    static glm::dvec3 Offset();
    // After each shift, with its offset. Whoever keeps a world position of its own moves it here.
    static Signal<glm::vec3>& Shifted();
};

}
