#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// Blends for placement and velocities. The factor t is clamped to [0, 1].
class Blend final {
public:
    // Normalised linear blend of the four components. b is taken with the sign nearer to a:
    // q and -q are one rotation, and blending toward the far one would swing the long way round.
    static glm::quat Rotation(glm::quat a, glm::quat b, float t);
    // Turns a's direction toward b's by t of the angle between them and blends the length
    // linearly. With a zero vector at either end there is no direction to turn: a plain blend.
    static glm::vec3 Spherical(glm::vec3 a, glm::vec3 b, float t);
};

}
