/*
 * Mixes clips, engine tones and nitro sounds into float stereo from a fixed set of voice slots.
 * The Play calls claim a slot and hand back a voice handle; the setters and Stop only change
 * targets, and Mix moves towards them sample by sample, frees finished slots and limits the sum.
 * One mutex guards the slots, the clips and the enabled flag, because Mix may run on an audio
 * thread. Clips may be made on a loader thread, which calls that need them join before they take
 * the mutex.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <system_error>

namespace Korvan::Engine {

namespace {
constexpr std::uint32_t kIndexBits = 8;  // kVoices fits below
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1u;

// Infinity becomes silence like NaN, not full level.
float SafeGain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

// Moves at most kGainStep per sample, so that level and pan changes do not click; the last,
// shorter step lands on the target.
float Ramp(float now, float target) { return now + std::clamp(target - now, -AudioOutput::kGainStep, AudioOutput::kGainStep); }

// True on the clip loader's own thread, whose load may ask what is there without waiting for itself.
thread_local bool onLoader = false;
}

// Equal-power panning: the squares of the two weights add up to 2 at every pan. Centre gives an
// angle of pi/4 and a weight of 1 on both sides; hard right gives 0 and about 1.414.
void AudioOutput::PanWeights(float pan, float& left, float& right) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const float angle = (p + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    left = std::numbers::sqrt2_v<float> * std::cos(angle);
    right = std::numbers::sqrt2_v<float> * std::sin(angle);
}

AudioOutput& AudioOutput::Main() {
    static AudioOutput output;
    return output;
}

AudioOutput::AudioOutput() = default;
// The loader works on this object, so it has to end before the members go.
AudioOutput::~AudioOutput() { FinishLoading(); }

bool AudioOutput::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void AudioOutput::SetEnabled(bool enabled) {
    void (*load)(AudioOutput&) = nullptr;
    {
        std::lock_guard lock(mutex_);
        enabled_ = enabled;
        if (!enabled) {
            // Voices are cut here without a fade, and their handles stop resolving at once.
            for (Slot& slot : slots_) slot.kind = Kind::Free;
        } else {
            // Taking the pending load out under the lock makes it run once, however often the
            // output is enabled later.
            std::swap(load, pendingLoad_);
        }
    }
    // Outside the lock: AddClip takes it.
    if (load) StartLoad(load);
}

void AudioOutput::LoadClipsWhenEnabled(void (*load)(AudioOutput&)) {
    {
        std::lock_guard lock(mutex_);
        if (!enabled_) {
            // Only the latest loader is kept while the output is disabled.
            pendingLoad_ = load;
            return;
        }
    }
    if (load) StartLoad(load);
}

void AudioOutput::StartLoad(void (*load)(AudioOutput&)) {
    // Assigning to a std::thread that is still joinable would end the program, so an earlier load
    // is joined first.
    FinishLoading();
#ifdef __EMSCRIPTEN__
    // The page has no threads.
    load(*this);
#else
    try {
        loader_ = std::thread([this, load] {
            onLoader = true;
            load(*this);
        });
    } catch (const std::system_error& e) {
        Log::Warn("no thread for the sound clips ({}); making them now", e.what());
        load(*this);
    }
#endif
}

void AudioOutput::FinishLoading() {
    // A thread cannot join itself, so a load that calls HasClip passes straight through and sees
    // the clips added so far.
    if (!onLoader && loader_.joinable()) loader_.join();
}

bool AudioOutput::AddClip(std::string name, std::vector<float> samples) {
    std::lock_guard lock(mutex_);
    if (FindClip(name)) return false;
    // Slots keep raw pointers to clips; a separate allocation for each keeps those pointers good
    // when the vector grows.
    clips_.push_back(std::make_unique<Clip>(Clip{std::move(name), std::move(samples)}));
    return true;
}

const AudioOutput::Clip* AudioOutput::FindClip(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip->name == name) return clip.get();
    }
    return nullptr;
}

bool AudioOutput::HasClip(std::string_view name) {
    // The join comes before the lock: the loader needs the mutex in AddClip, and waiting for it
    // with the mutex held would deadlock.
    FinishLoading();
    std::lock_guard lock(mutex_);
    return FindClip(name) != nullptr;
}

float AudioOutput::ClipSeconds(std::string_view name) {
    FinishLoading();
    std::lock_guard lock(mutex_);
    const Clip* clip = FindClip(name);
    return clip ? static_cast<float>(clip->samples.size()) / kSampleRate : 0.0f;
}

// Expects the mutex to be held. The handle carries the slot's number plus one in its low 8 bits
// and the slot's generation above them: slot 2 in generation 3 gives 3 * 256 + 3 = 771. With every
// slot taken the new sound is dropped; no running voice is cut off for it.
AudioOutput::Voice AudioOutput::Claim(Kind kind, float gain, float pan) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.kind != Kind::Free) continue;
        slot.kind = kind;
        // A new generation makes handles from the slot's earlier use stale. It is kept to the 24
        // bits the handle has room for and skips 0 when it wraps.
        slot.generation = (slot.generation + 1) & (~0u >> kIndexBits);
        if (slot.generation == 0) slot.generation = 1;
        slot.clip = nullptr;
        slot.position = 0;
        slot.loop = false;
        slot.releasing = false;
        slot.gain = 0.0f;  // every start fades in
        slot.target = SafeGain(gain);
        // It fades in from silence, so it can start where it sits.
        PanWeights(pan, slot.leftTarget, slot.rightTarget);
        slot.left = slot.leftTarget;
        slot.right = slot.rightTarget;
        return (slot.generation << kIndexBits) | (i + 1);
    }
    return kNoVoice;
}

// Resolves a handle to its slot, or null once the voice has ended or the slot has been claimed
// again, so callers may go on using old handles. The mutex must be held for as long as the slot is
// used.
AudioOutput::Slot* AudioOutput::Live(Voice voice) {
    const std::uint32_t index = (voice & kIndexMask);
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (slot.kind == Kind::Free || slot.generation != (voice >> kIndexBits)) return nullptr;
    return &slot;
}

const AudioOutput::Slot* AudioOutput::Live(Voice voice) const {
    return const_cast<AudioOutput*>(this)->Live(voice);
}

AudioOutput::Voice AudioOutput::Play(std::string_view clipName, float gain, bool loop, float pan) {
    FinishLoading();
    std::lock_guard lock(mutex_);
    if (!enabled_) return kNoVoice;
    const Clip* clip = FindClip(clipName);
    // Refusing empty clips lets Mix read sample 0 after a loop wraps.
    if (!clip || clip->samples.empty()) {
        Log::Warn("no sound clip {}: it plays silent", clipName);
        return kNoVoice;
    }
    const Voice voice = Claim(Kind::Clip, gain, pan);
    // The mutex is still held, so Mix cannot meet the slot before its clip is set.
    if (Slot* slot = Live(voice)) {
        slot->clip = clip;
        slot->loop = loop;
    }
    return voice;
}

AudioOutput::Voice AudioOutput::PlayEngine(float rpm, float load, float gain, float pan) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return kNoVoice;
    const Voice voice = Claim(Kind::Engine, gain, pan);
    if (Slot* slot = Live(voice)) slot->tone.Reset(rpm, load);
    return voice;
}

AudioOutput::Voice AudioOutput::PlayNitro(float gain, float pan) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return kNoVoice;
    const Voice voice = Claim(Kind::Nitro, gain, pan);
    if (Slot* slot = Live(voice)) {
        slot->nitro.Reset();
        slot->nitro.SetOn(true);
    }
    return voice;
}

void AudioOutput::SetGain(Voice voice, float gain) {
    std::lock_guard lock(mutex_);
    // A new target during the release would keep the gain from reaching 0, and the slot would not
    // be freed by its fade.
    if (Slot* slot = Live(voice); slot && !slot->releasing) slot->target = SafeGain(gain);
}

void AudioOutput::SetPan(Voice voice, float pan) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = Live(voice)) PanWeights(pan, slot->leftTarget, slot->rightTarget);
}

void AudioOutput::SetNitro(Voice voice, bool on) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = Live(voice); slot && slot->kind == Kind::Nitro && !slot->releasing) slot->nitro.SetOn(on);
}

void AudioOutput::SetEngine(Voice voice, float rpm, float load) {
    std::lock_guard lock(mutex_);
    // Allowed during a release too, so the tone can follow the engine while it fades.
    if (Slot* slot = Live(voice); slot && slot->kind == Kind::Engine) slot->tone.SetTarget(rpm, load);
}

void AudioOutput::Stop(Voice voice) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = Live(voice)) {
        // The voice fades out first; Mix frees the slot when its gain reaches 0, and until then
        // IsSounding stays true.
        slot->releasing = true;
        slot->target = 0.0f;
    }
}

void AudioOutput::StopAll() {
    std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) {
        // Free slots are marked as well; Claim clears the mark when it reuses them.
        slot.releasing = true;
        slot.target = 0.0f;
    }
}

bool AudioOutput::IsSounding(Voice voice) const {
    std::lock_guard lock(mutex_);
    return Live(voice) != nullptr;
}

int AudioOutput::SoundingVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.kind != Kind::Free; }));
}

void AudioOutput::Mix(float* stereo, int frames) {
    // Voices are added onto the buffer, so it starts from silence, which is also what is left when
    // no voice sounds.
    std::fill(stereo, stereo + 2 * std::max(frames, 0), 0.0f);
    std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) {
        if (slot.kind == Kind::Free) continue;
        for (int i = 0; i < frames; ++i) {
            slot.gain = Ramp(slot.gain, slot.target);
            slot.left = Ramp(slot.left, slot.leftTarget);
            slot.right = Ramp(slot.right, slot.rightTarget);
            // Tested after the ramp, and only for released voices, because a new voice or one set
            // to gain 0 may be at 0 too and must keep its slot.
            if (slot.releasing && slot.gain <= 0.0f) {
                slot.kind = Kind::Free;
                break;
            }
            float sample = 0.0f;
            if (slot.kind == Kind::Engine) {
                sample = slot.tone.Next(static_cast<float>(kSampleRate));
            } else if (slot.kind == Kind::Nitro) {
                // The nitro sound ends by its own account, so the slot is freed here even without
                // a Stop.
                if (slot.nitro.Finished()) {
                    slot.kind = Kind::Free;
                    break;
                }
                sample = slot.nitro.Next(static_cast<float>(kSampleRate));
            } else {
                const std::vector<float>& samples = slot.clip->samples;
                if (slot.position >= samples.size()) {
                    if (!slot.loop) {
                        slot.kind = Kind::Free;
                        break;
                    }
                    slot.position = 0;
                }
                sample = samples[slot.position++];
            }
            stereo[2 * i] += sample * slot.gain * slot.left;
            stereo[2 * i + 1] += sample * slot.gain * slot.right;
        }
    }
    Limit(stereo, frames);
}

void AudioOutput::Limit(float* stereo, int frames) {
    // A peak limiter without look-ahead: the gain falls within the sample that would exceed the
    // limit (so nothing ever does) and recovers over kLimiterRelease, far too slowly to be heard as
    // distortion. Both channels share one gain so the stereo image holds.
    static const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * kSampleRate));
    for (int i = 0; i < frames; ++i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        // A single NaN or infinity would otherwise reach limiterGain_, which carries over to later
        // samples and buffers.
        left = std::isfinite(left) ? left * kMasterGain : 0.0f;
        right = std::isfinite(right) ? right * kMasterGain : 0.0f;
        // Closes a fixed share of the gap to 1 per sample; after kLimiterRelease seconds without a
        // new peak about 37% of the gap is left.
        limiterGain_ += (1.0f - limiterGain_) * release;
        const float peak = std::max(std::abs(left), std::abs(right));
        // A peak at twice the limit sets the gain to 0.5 when kLimit is 1, and the louder channel
        // lands on the limit.
        if (peak * limiterGain_ > kLimit) limiterGain_ = kLimit / peak;
        left *= limiterGain_;
        right *= limiterGain_;
    }
}

}
