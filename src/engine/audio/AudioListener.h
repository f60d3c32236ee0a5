#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// Where the world's sounds are heard from: the main camera, whose placement the application hands
// over at the start of every frame. A sound to the listener's right pans right, one straight ahead
// or behind stays centred, and a far one is quieter, gently. Without a listener (no camera) every
// sound is heard centred at full level.
class AudioListener final {
public:
    static constexpr float kNearDistance = 2.0f;       // m: closer sounds drift to the centre
    static constexpr float kReferenceDistance = 12.0f;  // m: full level up to here
    static constexpr float kRolloff = 0.5f;             // how fast the level falls beyond it

    struct Placement {
        float pan = 0.0f;   // -1 left .. 1 right
        float gain = 1.0f;  // 0..1
    };

    // The listener of the running game; a new Application clears it.
    static AudioListener& Main();

    void SetPose(glm::vec3 position, glm::quat rotation);
    void Clear() { placed_ = false; }
    bool HasPose() const { return placed_; }

    // How a sound at world is heard; centred at full level with no pose or a position that is not finite.
    Placement Place(glm::vec3 world) const;

private:
    bool placed_ = false;
    glm::vec3 position_{0.0f};
    glm::vec3 right_{1.0f, 0.0f, 0.0f};
};

}
