/*
 * Keeps a playback clock and a voice on the main output in step for one clip. Play starts both,
 * Update sends the voice its current gain and pan and then moves the clock on, and a clock that
 * reaches the clip's length either wraps or calls Stop. The clock does not depend on the voice, so
 * a clip of known length still ends on time when the output is disabled. One-shots bypass all of
 * this and keep no handle.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warn("audio source on {} cannot play {}: it is not active", GetSceneObject().Name(), clip);
        return;
    }
    // Must be set before AudibleGain is called below: that returns 0 while playing_ is false, and
    // the voice would start silent.
    playing_ = true;
    time_ = 0.0f;
    voice_.Reset(AudioOutput::Main().Play(clip, AudibleGain(), loop, Heard().pan));
}

void AudioSource::Stop() {
    voice_.Release();
    playing_ = false;
    time_ = 0.0f;
}

namespace {
float GroupGain(std::string_view group) {
    const AudioMixer& mixer = AudioMixer::Main();
    const int index = mixer.FindGroup(group);
    // A negative index means no such group; the sound then follows the master level.
    return mixer.Gain(index >= 0 ? index : mixer.FindGroup(AudioMixer::kMaster));
}

void OneShot(std::string_view clip, float volume, std::string_view group, AudioListener::Placement placement) {
    AudioOutput& output = AudioOutput::Main();
    if (!output.Enabled()) return;
    const float gain = std::clamp(volume, 0.0f, 1.0f) * GroupGain(group) * placement.gain;
    // The voice id is dropped, so nothing could raise a silent one-shot later; starting it would
    // only occupy a voice.
    if (gain > 0.0f) output.Play(clip, gain, false, placement.pan);
}
}

AudioListener::Placement AudioSource::Heard() const {
    return spatial ? AudioListener::Main().Place(GetTransform().Position()) : AudioListener::Placement{};
}

float AudioSource::AudibleGain() const {
    if (!playing_) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f) * GroupGain(outputGroup) * Heard().gain;
}

void AudioSource::PlayOneShot(std::string_view clip, float volume, std::string_view group) {
    OneShot(clip, volume, group, {});
}

void AudioSource::PlayOneShotAt(std::string_view clip, float volume, glm::vec3 world, std::string_view group) {
    OneShot(clip, volume, group, AudioListener::Main().Place(world));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    if (!voice_.Empty()) {
        AudioOutput::Main().SetGain(voice_.Get(), AudibleGain());
        if (spatial) AudioOutput::Main().SetPan(voice_.Get(), Heard().pan);
    }
    time_ += Time::UnscaledDeltaTime();
    const float length = AudioClips::Length(clip);
    if (length <= 0.0f || time_ < length) return;
    if (loop) {
        // Keeps the overshoot: 0.52 s into a 0.5 s clip becomes 0.02 s. Only the clock wraps here,
        // since the voice was started with loop.
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

void AudioSource::Inspect(Readout& out) const {
    out.Add("gain", AudibleGain());
}

}
