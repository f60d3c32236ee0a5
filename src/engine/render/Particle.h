#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Korvan::Engine {

// One billboard of a particle system, as the GPU reads it: where it stands at any age follows
// from these alone, so it is written once when emitted and never touched again.
struct Particle {
    glm::vec3 origin{0.0f};    // m, world
    float startTime = 0.0f;    // s on its system's clock
    glm::vec3 velocity{0.0f};  // m/s at the start, slowed by drag
    float lifetime = 0.0f;     // s; 0 is dead
    glm::vec4 startColor{1.0f};  // linear RGBA; alpha is opacity (or brightness when additive)
    glm::vec4 endColor{0.0f};
    float startSize = 1.0f;    // m, the quad's side
    float endSize = 1.0f;
    float drag = 0.0f;         // 1/s
    float lift = 0.0f;         // m/s² upward; negative falls
};

}
