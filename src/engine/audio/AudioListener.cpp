/*
 * Turns a world position into a pan and a gain relative to the last pose set; of that pose only
 * the position and the right axis are kept.
 */
#include "engine/audio/AudioListener.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

AudioListener& AudioListener::Main() {
    static AudioListener listener;
    return listener;
}

void AudioListener::SetPose(glm::vec3 position, glm::quat rotation) {
    position_ = position;
    right_ = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    placed_ = true;
}

AudioListener::Placement AudioListener::Place(glm::vec3 world) const {
    if (!placed_) return {};
    const glm::vec3 offset = world - position_;
    const float distance = glm::length(offset);
    if (!std::isfinite(distance)) return {};
    // The sine of the angle off the line of sight: ahead and behind alike are centred.
    const float pan = std::clamp(glm::dot(offset, right_) / std::max(distance, kNearDistance), -1.0f, 1.0f);
    // At 36 m, 24 m lie beyond the reference distance, so the gain is 12 / (12 + 0.5 * 24) = 0.5.
    const float beyond = std::max(distance - kReferenceDistance, 0.0f);
    return {pan, kReferenceDistance / (kReferenceDistance + kRolloff * beyond)};
}

}
