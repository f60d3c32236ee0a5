#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// The game's mixer: a tree of groups under "Master", each with a level in dB, and parameters
// exposed by name that set a group's level. Sources send to a group; what reaches the speakers is
// the source's volume times the gains of its group and every group above it. Headless there is no
// device and the mixer only keeps its state; the windowed back end applies it.
class AudioMixer final {
public:
    static constexpr float kSilence = -80.0f;  // dB: a group at this level or below is mute
    static constexpr float kMaxLevel = 20.0f;  // dB
    static constexpr const char* kMaster = "Master";
    static constexpr const char* kVehicle = "Vehicle";  // car engines, gear changes, skids
    static constexpr const char* kEffects = "Effects";  // horn, crashes, interface sounds
    static constexpr const char* kVolume = "volume";    // exposed: the Master level

    // The mixer of the running game; a new Application resets it.
    static AudioMixer& Main();

    AudioMixer() { Reset(); }
    // Master with Vehicle and Effects under it, all at 0 dB, and "volume" exposed on Master.
    void Reset();

    // The group's index; an existing name returns its group as it is. An unknown parent is
    // refused with an error line (-1).
    int AddGroup(std::string name, std::string_view parent = kMaster);
    // -1 when there is no such group.
    int FindGroup(std::string_view name) const;
    const std::string& GroupName(int group) const { return groups_[group].name; }
    float GroupLevel(int group) const { return groups_[group].level; }
    // The linear gain that reaches the speakers from group: 0 when it or a group above is silent.
    float Gain(int group) const;

    // Makes parameter set the level of group (false, with an error line, for an unknown group).
    bool ExposeParameter(std::string parameter, std::string_view group);
    // Sets an exposed parameter, clamped to kSilence..kMaxLevel. False, with an error line, for a
    // name that is not exposed or a value that is not a number.
    bool SetFloat(std::string_view parameter, float value);
    // False, with nothing written, for a name that is not exposed.
    bool GetFloat(std::string_view parameter, float& value) const;

    // dB to a linear factor and back; kSilence and below are 0.
    static float DecibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent;    // -1 for Master
        float level;   // dB
    };
    struct Parameter {
        std::string name;
        int group;
    };

    const Parameter* FindParameter(std::string_view name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}
