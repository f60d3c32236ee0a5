/*
 * Keeps one process-wide table from clip name to length in seconds; registering a name again
 * replaces its length.
 */
#include "engine/audio/AudioClips.h"

#include "engine/core/Log.h"

#include <cmath>
#include <map>

namespace Korvan::Engine {

namespace {
std::map<std::string, float, std::less<>>& Lengths() {
    static std::map<std::string, float, std::less<>> lengths;
    return lengths;
}
}

void AudioClips::Register(std::string name, float seconds) {
    // The negated test also catches NaN, for which every comparison is false; infinity passes it
    // and needs the second test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Error("audio clip {} refused: its length {} s is not positive", name, seconds);
        return;
    }
    Lengths()[std::move(name)] = seconds;
}

float AudioClips::Length(std::string_view name) {
    const auto it = Lengths().find(name);
    return it == Lengths().end() ? 0.0f : it->second;
}

void AudioClips::Clear() { Lengths().clear(); }

}
