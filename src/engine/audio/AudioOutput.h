#pragma once
#include "engine/audio/EngineTone.h"
#include "engine/audio/NitroTone.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Korvan::Engine {

// What the speakers play: a fixed set of voices, each a clip, an engine tone or a nitro rush with a
// gain and a pan, mixed on the audio thread into stereo. The game thread starts, steers and stops
// voices through ids; every change of gain or pan (start, stop, a new level, a move) is ramped over
// kFadeSeconds so nothing clicks.
// The two threads share one short lock; mixing allocates nothing. While disabled (no device, or
// headless) nothing starts, so a silent game costs nothing.
class AudioOutput final {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kVoices = 48;
    static constexpr float kFadeSeconds = 0.006f;
    // The largest change of a voice's gain from one sample to the next.
    static constexpr float kGainStep = 1.0f / (kFadeSeconds * kSampleRate);
    using Voice = std::uint32_t;
    static constexpr Voice kNoVoice = 0;
    // The master bus: several full-scale voices (a beep over two engines) still sum below full
    // scale, and the limiter catches the rare pile-up (a crash on the countdown's last beep).
    static constexpr float kMasterGain = 0.5f;   // -6 dB
    static constexpr float kLimit = 0.84f;       // -1.5 dBFS
    static constexpr float kLimiterRelease = 0.15f;  // s for the gain to come most of the way back

    // The output the device plays; it starts disabled. Each Application loads the game's clips.
    static AudioOutput& Main();

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Load time: mono samples at kSampleRate. A name already taken keeps its first clip (false).
    bool AddClip(std::string name, std::vector<float> samples);
    // Load time: load adds the clips once the output is first enabled (at once if it is), so that
    // a run without a device never makes sounds nobody hears. The last one asked for is kept.
    // Where there are threads it runs on a worker of its own, off the first frame's path; whatever
    // asks for a clip (Play, HasClip, ClipSeconds) first waits for it to finish.
    void LoadClipsWhenEnabled(void (*load)(AudioOutput&));
    // Waits for a load on the worker, if one is running.
    void FinishLoading();
    bool HasClip(std::string_view name);
    // s; 0 for an unknown clip.
    float ClipSeconds(std::string_view name);

    // Pan: -1 left .. 1 right, equal power, scaled so a centred voice is as loud in each channel
    // as a clip is; 0 (centred) for a value that is not a number.
    // kNoVoice while disabled, when every voice is busy, or (with a warning) for an unknown clip.
    Voice Play(std::string_view clip, float gain, bool loop, float pan = 0.0f);
    // An engine tone, starting at rpm and load.
    Voice PlayEngine(float rpm, float load, float gain, float pan = 0.0f);
    // A nitro rush, switched on: it swells in, and once switched off its tail fades and the voice
    // frees itself.
    Voice PlayNitro(float gain, float pan = 0.0f);
    // Ignored for a voice that has ended.
    void SetGain(Voice voice, float gain);
    void SetPan(Voice voice, float pan);
    void SetEngine(Voice voice, float rpm, float load);
    void SetNitro(Voice voice, bool on);
    // Fades out and frees the voice.
    void Stop(Voice voice);
    // Every voice fades out.
    void StopAll();
    // Still sounding, fade-out included.
    bool IsSounding(Voice voice) const;
    int SoundingVoices() const;

    // The audio thread: frames of interleaved stereo. The voices' sum goes through the master bus:
    // kMasterGain of headroom, then a limiter that holds every sample within kLimit.
    void Mix(float* stereo, int frames);

    // The two channels' weights for a pan: each 1 at the centre, 0 and sqrt 2 at a side, their
    // squares always summing to 2.
    static void PanWeights(float pan, float& left, float& right);

private:
    struct Clip {
        std::string name;
        std::vector<float> samples;
    };
    enum class Kind : std::uint8_t { Free, Clip, Engine, Nitro };
    struct Slot {
        Kind kind = Kind::Free;
        std::uint32_t generation = 0;
        const Clip* clip = nullptr;
        std::size_t position = 0;
        bool loop = false;
        bool releasing = false;
        float gain = 0.0f;    // now
        float target = 0.0f;  // where gain ramps to
        float left = 1.0f, right = 1.0f;  // pan weights now
        float leftTarget = 1.0f, rightTarget = 1.0f;
        EngineTone tone;
        NitroTone nitro;
    };

    const Clip* FindClip(std::string_view name) const;
    Slot* Live(Voice voice);
    const Slot* Live(Voice voice) const;
    Voice Claim(Kind kind, float gain, float pan);
    void Limit(float* stereo, int frames);
    void StartLoad(void (*load)(AudioOutput&));

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Clip>> clips_;  // owned here so slots can point at them
    std::array<Slot, kVoices> slots_{};
    float limiterGain_ = 1.0f;  // the limiter's gain now: it drops at once and recovers slowly
    bool enabled_ = false;
    void (*pendingLoad_)(AudioOutput&) = nullptr;
    std::thread loader_;  // started and joined on the game thread only
};

}
