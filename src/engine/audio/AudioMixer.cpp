/*
 * Holds the group tree as a flat vector in which each group stores its parent's index, plus named
 * parameters that point at a group. Setting a parameter changes that one group's level; Gain
 * combines the levels on demand by walking up to the root. Groups are only appended between
 * resets, so an index stays valid until Reset.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Reset() {
    groups_.clear();
    parameters_.clear();
    // Master goes in by hand as index 0, because AddGroup refuses a group whose parent is not
    // there yet.
    groups_.push_back({kMaster, -1, 0.0f});
    AddGroup(kVehicle);
    AddGroup(kEffects);
    ExposeParameter(kVolume, kMaster);
}

int AudioMixer::AddGroup(std::string name, std::string_view parent) {
    if (const int existing = FindGroup(name); existing >= 0) return existing;
    const int parentIndex = FindGroup(parent);
    if (parentIndex < 0) {
        Log::Error("mixer group {} refused: there is no parent group {}", name, parent);
        return -1;
    }
    groups_.push_back({std::move(name), parentIndex, 0.0f});
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Without this cut, -80 dB would still leak through as a factor of 0.0001.
    if (decibels <= kSilence) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::Gain(int group) const {
    float gain = 1.0f;
    // Gains multiply along the path: a group at -20 dB under a Master at -20 dB gives 0.1 * 0.1 =
    // 0.01.
    for (int at = group; at >= 0; at = groups_[at].parent) gain *= DecibelsToGain(groups_[at].level);
    return gain;
}

bool AudioMixer::ExposeParameter(std::string parameter, std::string_view group) {
    const int index = FindGroup(group);
    if (index < 0) {
        Log::Error("mixer parameter {} refused: there is no group {}", parameter, group);
        return false;
    }
    for (auto& existing : parameters_) {
        if (existing.name == parameter) {
            // Exposing a name again points it at the new group and leaves both groups' levels
            // alone.
            existing.group = index;
            return true;
        }
    }
    parameters_.push_back({std::move(parameter), index});
    return true;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& parameter : parameters_) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Parameter* exposed = FindParameter(parameter);
    if (!exposed) {
        Log::Error("mixer has no exposed parameter {}", parameter);
        return false;
    }
    // std::clamp would let NaN through; infinities need no test, since the clamp brings them to
    // the limits.
    if (std::isnan(value)) {
        Log::Error("mixer parameter {} refused a value that is not a number; it stays {} dB", parameter,
                   groups_[exposed->group].level);
        return false;
    }
    groups_[exposed->group].level = std::clamp(value, kSilence, kMaxLevel);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Parameter* exposed = FindParameter(parameter);
    if (!exposed) return false;
    value = groups_[exposed->group].level;
    return true;
}

}
