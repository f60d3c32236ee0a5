#pragma once
#include <vector>

namespace Korvan::Engine {

class AudioOutput;

// The game's sound clips, made in code at load: mono samples at AudioOutput::kSampleRate, peak
// below 1. One-shots fade to silence at their end; loops join their end to their start.
class ClipSynth final {
public:
    static constexpr const char* kHorn = "horn";          // loops
    static constexpr const char* kTyres = "tyres";        // loops
    static constexpr const char* kBeep = "beep";          // a countdown second
    static constexpr const char* kBeepGo = "beep_go";     // the end of the countdown
    static constexpr const char* kCrash = "crash";
    static constexpr const char* kExplosion = "explosion";
    static constexpr const char* kClick = "click";
    static constexpr const char* kAll[] = {kHorn, kTyres, kBeep, kBeepGo, kCrash, kExplosion, kClick};

    static std::vector<float> Horn();
    static std::vector<float> Tyres();
    static std::vector<float> Beep(float frequency, float seconds);
    static std::vector<float> Crash();
    static std::vector<float> Explosion();
    static std::vector<float> Click();

    // Registers every clip's length (AudioClips), which a headless run needs too, and has output
    // make the clips themselves once it is enabled: only a device plays them.
    static void LoadInto(AudioOutput& output);
};

}
