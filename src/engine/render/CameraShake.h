#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec3.hpp>

namespace Korvan::Engine {

// A short shake of its object (a camera) after a blow: an offset that decays to nothing, added on
// top of wherever the object's owner put it. Apply runs after the owner has placed the object
// for the frame; a position the owner wrote since the last Apply becomes the new rest, one left
// alone keeps the old, so the shake never drifts and ends exactly where the owner's rule says.
class CameraShake final : public BehaviourOf<CameraShake> {
public:
    // amplitude m at the start, over seconds of unscaled time; a weaker kick does not cut a
    // stronger shake short.
    void Kick(float amplitude, float seconds);
    // Places the object at its rest plus the shake's offset after elapsed more seconds.
    void Apply(float elapsed);
    bool Shaking() const { return applied_ || remaining_ > 0.0f; }
    glm::vec3 Offset() const { return offset_; }

    static void Fields(auto&) {}
    void Inspect(Readout& out) const override;

private:
    glm::vec3 Wobble(float seconds) const;

    float amplitude_ = 0.0f;  // m
    float duration_ = 0.0f;   // s
    float remaining_ = 0.0f;  // s
    float phase_ = 0.0f;      // s since the kick
    glm::vec3 rest_{0.0f};
    glm::vec3 written_{0.0f};
    glm::vec3 offset_{0.0f};
    bool applied_ = false;
};

}
