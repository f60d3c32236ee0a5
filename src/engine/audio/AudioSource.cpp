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
    playing_ = true;
    time_ = 0.0f;
    voice_.Reset(AudioOutput::Main().Play(clip, AudibleGain(), loop));
}

void AudioSource::Stop() {
    voice_.Release();
    playing_ = false;
    time_ = 0.0f;
}

float AudioSource::AudibleGain() const {
    if (!playing_) return 0.0f;
    const AudioMixer& mixer = AudioMixer::Main();
    const int group = mixer.FindGroup(outputGroup);
    return std::clamp(volume, 0.0f, 1.0f) * mixer.Gain(group >= 0 ? group : mixer.FindGroup(AudioMixer::kMaster));
}

void AudioSource::PlayOneShot(std::string_view clip, float volume, std::string_view group) {
    AudioOutput& output = AudioOutput::Main();
    if (!output.Enabled()) return;
    const AudioMixer& mixer = AudioMixer::Main();
    const int index = mixer.FindGroup(group);
    const float gain = std::clamp(volume, 0.0f, 1.0f) * mixer.Gain(index >= 0 ? index : mixer.FindGroup(AudioMixer::kMaster));
    if (gain > 0.0f) output.Play(clip, gain, false);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    if (!voice_.Empty()) AudioOutput::Main().SetGain(voice_.Get(), AudibleGain());
    time_ += Time::UnscaledDeltaTime();
    const float length = AudioClips::Length(clip);
    if (length <= 0.0f || time_ < length) return;
    if (loop) {
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

void AudioSource::Inspect(Readout& out) const {
    out.Add("clip", clip);
    out.Add("playing", playing_);
    out.Add("loop", loop);
    out.Add("volume", volume);
    out.Add("gain", AudibleGain());
}

}
