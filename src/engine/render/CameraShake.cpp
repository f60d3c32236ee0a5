#include "engine/render/CameraShake.h"

#include "engine/core/Maths.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void CameraShake::Kick(float amplitude, float seconds) {
    if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
    const float now = remaining_ > 0.0f ? amplitude_ * (remaining_ / duration_) * (remaining_ / duration_) : 0.0f;
    if (amplitude < now) return;
    amplitude_ = amplitude;
    duration_ = seconds;
    remaining_ = seconds;
    phase_ = 0.0f;
}

glm::vec3 CameraShake::Wobble(float seconds) const {
    // Frequencies that never line up, so the path does not read as a loop. Across and up only: the
    // rival's respawn reads how far along the road the camera is, and looks must not move that.
    // The game's own sines: the camera is part of the state hash, which the browser must match.
    return {Maths::Sin(seconds * 47.0f + 0.3f), 0.7f * Maths::Sin(seconds * 61.0f + 1.9f), 0.0f};
}

void CameraShake::Apply(float elapsed) {
    if (!Shaking()) return;
    Transform& transform = GetTransform();
    const glm::vec3 now = transform.LocalPosition();
    if (!applied_ || now != written_) rest_ = now;
    remaining_ = std::max(remaining_ - std::max(elapsed, 0.0f), 0.0f);
    phase_ += std::max(elapsed, 0.0f);
    if (remaining_ <= 0.0f) {
        offset_ = glm::vec3(0.0f);
        transform.SetLocalPosition(rest_);
        applied_ = false;
        return;
    }
    const float share = remaining_ / duration_;
    offset_ = Wobble(phase_) * (amplitude_ * share * share);
    written_ = rest_ + offset_;
    transform.SetLocalPosition(written_);
    written_ = transform.LocalPosition();
    applied_ = true;
}

void CameraShake::Inspect(Readout& out) const {
    out.Add("shaking", Shaking());
    out.Add("remaining", remaining_);
}

}
