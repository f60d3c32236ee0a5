/*
 * Turns a collision's relative speed into a loudness and plays the clip at it, dropping hits that
 * follow the last played one too closely.
 */
#include "engine/audio/ImpactSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Collision.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

float ImpactSound::Loudness(float relativeSpeed) const {
    if (!std::isfinite(relativeSpeed) || relativeSpeed < minSpeed) return 0.0f;
    const float span = std::max(fullSpeed - minSpeed, 1e-3f);
    // With the default speeds, 2 m/s gives a quarter of volume, 11 gives 0.625 and 20 or more the
    // whole.
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(0.25f + 0.75f * (relativeSpeed - minSpeed) / span, 0.0f, 1.0f);
}

void ImpactSound::OnCollisionEnter(const Collision& collision) {
    const float loudness = Loudness(collision.relativeSpeed);
    // A silent touch leaves before lastHit_ is set, so it never holds back a real hit.
    if (loudness <= 0.0f || Time::UnscaledTime() - lastHit_ < kGapSeconds) return;
    lastHit_ = Time::UnscaledTime();
    if (spatial) {
        AudioSource::PlayOneShotAt(clip, loudness, collision.point, outputGroup);
    } else {
        AudioSource::PlayOneShot(clip, loudness, outputGroup);
    }
}

}
