#pragma once
#include "engine/audio/AudioOutput.h"

namespace Korvan::Engine {

// One voice of the main output, owned: it fades out when the owner lets go or is destroyed, and a
// copy (a behaviour cloned from a template) starts without one.
class VoiceHandle final {
public:
    VoiceHandle() = default;
    VoiceHandle(const VoiceHandle&) {}
    VoiceHandle& operator=(const VoiceHandle& other) {
        if (this != &other) Release();
        return *this;
    }
    ~VoiceHandle() { Release(); }

    AudioOutput::Voice Get() const { return voice_; }
    bool Empty() const { return voice_ == AudioOutput::kNoVoice; }
    // Releases the voice held and holds this one.
    void Reset(AudioOutput::Voice voice) {
        Release();
        voice_ = voice;
    }
    void Release() {
        if (voice_ != AudioOutput::kNoVoice) AudioOutput::Main().Stop(voice_);
        voice_ = AudioOutput::kNoVoice;
    }

private:
    AudioOutput::Voice voice_ = AudioOutput::kNoVoice;
};

}
