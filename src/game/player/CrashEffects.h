#pragma once
#include <glm/vec3.hpp>

namespace Korvan::GameScene {

// What a crash and an explosion look like: bursts into the game scene's glow and smoke pools
// and a kick of the camera's shake. Presentation only: each does nothing when the scene has no
// such pool or shake, and none of it reaches the game's state or its random generator.
class CrashEffects final {
public:
    static constexpr const char* kGlow = "GlowParticles";    // added light: flashes, sparks
    static constexpr const char* kSmoke = "SmokeParticles";  // blended: flames, smoke, dust

    // m/s at the contact from which a hit throws sparks; softer touches show nothing.
    static constexpr float kHardHit = 6.0f;

    // The bomb going off at, on a car moving at carVelocity.
    static void Explosion(glm::vec3 at, glm::vec3 carVelocity);
    // The wreck's flames and smoke for the next seconds.
    static void Burn(glm::vec3 at, float seconds, float& carry);
    // Sparks (and on a heavy hit a puff of smoke) at a contact of hitSpeed m/s.
    static void Sparks(glm::vec3 at, glm::vec3 carVelocity, float hitSpeed);
    static void ShakeCamera(float amplitude, float seconds);
};

}
