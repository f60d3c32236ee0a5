#pragma once
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/scene/BehaviourOf.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace Korvan::Engine {

// Plays one clip into a mixer group. It plays on real time, so a paused game (time scale 0) does
// not stop its sounds; the mixer's level does. A clip of known length (AudioClips) ends by itself
// unless it loops; one of unknown length plays until stopped. Deactivating the object stops it.
// With a device open the clip of the same name sounds on the main AudioOutput, at AudibleGain. A
// spatial source is heard from where its object is, as the main AudioListener places it; any other
// (the interface's sounds) is centred.
class AudioSource final : public BehaviourOf<AudioSource> {
public:
    std::string clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    std::string outputGroup = AudioMixer::kEffects;
    bool spatial = false;

    // From the start; a source that is not active and enabled refuses, with a warning line.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float PlaybackTime() const { return time_; }
    // What reaches the speakers: volume times the main mixer's gain for outputGroup, times the
    // listener's fall with distance when spatial; 0 while stopped.
    float AudibleGain() const;
    // Where it is heard: centred at full level unless spatial.
    AudioListener::Placement Heard() const;

    // A clip that nothing stops: volume times the group's gain as it is now, so only for clips
    // too short to outlast a change of the mixer. Silent with no device.
    static void PlayOneShot(std::string_view clip, float volume, std::string_view group = AudioMixer::kEffects);
    // The same, heard from a place in the world.
    static void PlayOneShotAt(std::string_view clip, float volume, glm::vec3 world,
                              std::string_view group = AudioMixer::kEffects);

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::clip, "clip");
        field.Shown(&Self::playing_, "playing");
        field(&Self::loop, "loop");
        field(&Self::volume, "volume");
        field(&Self::spatial, "spatial");
        field(&Self::playOnAwake);
        field(&Self::outputGroup);
    }
    void Inspect(Readout& out) const override;

private:
    VoiceHandle voice_;
    bool playing_ = false;
    float time_ = 0.0f;  // s
};

}
