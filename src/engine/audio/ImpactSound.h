#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/scene/BehaviourOf.h"

#include <string>

namespace Korvan::Engine {

// A crash clip when the object's body hits something: louder the harder the hit, nothing for a
// graze, and at most one per kGapSeconds so a scrape along a rail is not a drum roll. It is heard
// from where the bodies touch.
class ImpactSound final : public BehaviourOf<ImpactSound> {
public:
    static constexpr float kGapSeconds = 0.25f;  // s of real time

    std::string clip = "crash";
    std::string outputGroup = AudioMixer::kEffects;
    float minSpeed = 2.0f;    // m/s: slower touches are silent
    float fullSpeed = 20.0f;  // m/s: from here on the clip plays at volume
    float volume = 1.0f;
    bool spatial = true;

    // 0..1 for a hit at this relative speed.
    float Loudness(float relativeSpeed) const;

    void OnCollisionEnter(const Collision& collision) override;
    static void Fields(auto& field) {
        field(&Self::clip, "clip");
        field(&Self::minSpeed, "minSpeed");
        field(&Self::outputGroup);
        field(&Self::fullSpeed);
        field(&Self::volume);
        field(&Self::spatial);
    }

private:
    double lastHit_ = -1.0e9;  // s, unscaled time
};

}
